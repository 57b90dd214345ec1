// The ten exports of libPelkGraphics.so. Each picture kernel hands its work to the fastest form
// this processor runs; every form gives the same bytes.
#include <stdlib.h>
#include <string.h>

#include "kernels/kernel_paths.h"
#include "kernels/pelk_graphics.h"

extern "C" {

int16_t ABlend(const uint8_t* first_source, uint8_t* destination, const uint8_t* second_source,
               int32_t width, int32_t height, int32_t alpha) {
  pelk::Best_Path().ABlend(first_source, destination, second_source, width, height, alpha);
  return 1;
}

int16_t LBlend(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
               int32_t mode) {
  pelk::Best_Path().LBlend(source, destination, width, height, mode);
  return 1;
}

int16_t FlipImageRGB24(uint8_t* picture, int32_t width, int32_t height) {
  pelk::Best_Path().FlipImageRGB24(picture, width, height);
  return 1;
}

int16_t Rotate90(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                 int32_t flag) {
  pelk::Best_Path().Rotate90(source, destination, width, height, flag);
  return 1;
}

int16_t deinterlaceFrame2(const uint8_t* source, uint8_t* destination, int32_t width, int32_t lines,
                          int32_t field) {
  pelk::Best_Path().deinterlaceFrame2(source, destination, width, lines, field);
  return 1;
}

int16_t deinterlaceFrame(uint8_t* picture, void* /*ignored*/, int32_t width, int32_t pairs,
                         int32_t field) {
  pelk::Best_Path().deinterlaceFrame(picture, width, pairs, field);
  return 1;
}

int16_t linedouble(uint8_t* picture, int32_t width, int32_t lines) {
  pelk::Best_Path().linedouble(picture, width, lines);
  return 1;
}

// A new block on every call, from the C heap the program shares, so free() gives it back.
char* BlendVersion(void) {
  char* text = static_cast<char*>(malloc(64));
  if (text == nullptr) return nullptr;
  text[0] = '\0';
  strcat(text, "Release ");
  strcat(text, "Jun 17 2007");
  return text;
}

}  // extern "C"
