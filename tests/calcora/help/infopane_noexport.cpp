// A library of the about library's name that has no ShowForm.
extern "C" __attribute__((visibility("default"))) int InfopaneVersion() { return 1; }
