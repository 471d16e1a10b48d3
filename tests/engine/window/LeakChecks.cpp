// The leak checker of a sanitizer build reads lsan.supp: what Mesa, SDL and fontconfig keep to the end.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" BONEHOLD_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
