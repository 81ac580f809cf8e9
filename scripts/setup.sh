# Shared set-up of run.sh and test.sh: Debian packages and the CMake build.

LORVANE_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  libsqlcipher-dev sqlcipher libssl-dev
  libxlsxwriter-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
  libzbar-dev poppler-utils
  libcups2-dev cups-daemon cups-client
  xvfb openbox x11-utils qt6-qpa-plugins
  unzip faketime
  e2fsprogs btrfs-progs
  sshfs openssh-server fuse3
  fonts-liberation fonts-crosextra-carlito
  fonts-lohit-deva fonts-lohit-taml fonts-symbola
)

lorvane_jobs() {
  nproc 2>/dev/null || echo 2
}

lorvane_install_packages() {
  local missing=()
  for p in "${LORVANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# lorvane_build DIR CONFIG [cmake options...]
lorvane_build() {
  local dir="$1" config="$2"
  shift 2
  local launcher=()
  # A compiler cache, where the machine has one, makes rebuilds of unchanged sources free.
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$config" "${launcher[@]}" "$@"
  cmake --build "$dir" -j "$(lorvane_jobs)"
}
