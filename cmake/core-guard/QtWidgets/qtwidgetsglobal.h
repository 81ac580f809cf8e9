// Seen only by the GUI-free core libraries, ahead of Qt's own header of this name: every
// header of this Qt module includes it, so a widget, painting or printing include in a core
// stops the build here. Move the code that needs it into the folder's windows library.
#error "A core library may not include Qt Widgets, Qt Gui or Qt PrintSupport headers"
