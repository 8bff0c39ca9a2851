/* Stand-in for the product's encoder library. The encoding is deliberately
   trivial and reversible (see README.md and include/kestro_codec.h) so tests
   can decode what the installer wrote. */

/* Both constants are fixed by the installer's call; anything else means the
   caller and this library disagree on the contract. */
__declspec(dllexport) int __cdecl kestro_encode(char *out, int *outLen,
                                                const char *in, int inLen,
                                                int a, int b)
{
    static const char hex[] = "0123456789ABCDEF";
    if (!out || !outLen || (!in && inLen) || inLen < 0 || a != 1 || b != 0)
        return 1;
    if (*outLen < 0 || inLen > *outLen / 2)
        return 2;
    for (int i = 0; i < inLen; ++i) {
        unsigned char c = (unsigned char)in[i] ^ 0x5A;
        out[2 * i] = hex[c >> 4];
        out[2 * i + 1] = hex[c & 0x0F];
    }
    /* Callers that treat the buffer as a C string still get an end mark; it
       is not part of the count. */
    if (2 * inLen < *outLen)
        out[2 * inLen] = '\0';
    *outLen = 2 * inLen;
    return 0;
}
