// Builds with the leak checker (the asan preset) read this list; other builds ignore it.
// SDL's video starts D-Bus for the screensaver and input methods and leaves it running by
// design, so what D-Bus keeps is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
