// One exported name that the twin list does not hold.
extern "C" __attribute__((visibility("default"))) int TwinStrayExport() { return 1; }
