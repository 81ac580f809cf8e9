# Copies the settings file FROM to TO, readable and writable by its owner only.
file(COPY_FILE "${FROM}" "${TO}")
file(CHMOD "${TO}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
