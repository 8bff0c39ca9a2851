/* A library that loads but has no kestro_encode: the channel id must then be left alone. */
__declspec(dllexport) int kestro_other(void) { return 0; }
