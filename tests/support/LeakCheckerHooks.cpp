// fontconfig keeps its font patterns behind offset-encoded pointers that the
// leak checker cannot follow, so memory it still holds at exit reads as lost;
// GLib and GStreamer keep their once-a-process tables (types, the plugin
// registry, thread pools) for the life of the process.
// The checker asks the program for its default suppressions and options
// through these hooks. Suites that never load fontconfig lose nothing by it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgstreamer-1.0.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
