// A stand-in libPelkGraphics.so for the binder tests: it exports one entry, with a result the
// real library never gives, and lacks all the others.
#include <stdint.h>

extern "C" __attribute__((visibility("default"))) int16_t deinterlaceFrame2(const uint8_t*,
                                                                            uint8_t*, int32_t,
                                                                            int32_t, int32_t) {
  return 7;
}
