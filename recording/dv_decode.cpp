#include "recording/dv_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "recording/cdibsection.h"
#include "recording/dv_dif.h"

namespace zv {

struct DV_Decoder::Codec {
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  // The packet's bytes, kept between frames: a fresh buffer of a frame's size for every frame
  // would be mapped and unmapped by the allocator each time.
  AVBufferRef* input = nullptr;
  ~Codec() {
    av_buffer_unref(&input);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
  }
};

namespace {

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// ITU-R BT.601 studio range to full-range blue, green, red, worked in 16-bit steps with six
// fraction bits so that eight or sixteen pixels go through one vector instruction; the plain
// way below makes the very same steps, so both give the same bytes. A step's product keeps its
// high 16 bits (K / 65536), sums saturate at the 16-bit limits. Against exact arithmetic the
// colours are off by one level at most.
namespace yuv {
constexpr int Y_Mul = 38156;     // (y << 7) x 1.164383 x 64 / 65536
constexpr int Bias = 32 - 1192;  // rounding, less 16 x 1.164383 x 64
constexpr int B_U = 565;         // (d << 7) + this: 2.017232 x 64 per unit of d
constexpr int G_U = -12837;      // -0.391762 x 64
constexpr int G_V = -26639;      // -0.812968 x 64
constexpr int R_V = -13237;      // (e << 7) + this: 1.596027 x 64
}  // namespace yuv

int Sat16(int v) { return std::clamp(v, -32768, 32767); }
int Mulhi(int a, int k) { return (a * k) >> 16; }

void To_BGR(int y, int u, int v, uint8_t* out) {
  const int yb = (((y << 7) * yuv::Y_Mul) >> 16) + yuv::Bias;
  const int d = (u - 128) << 7;
  const int e = (v - 128) << 7;
  const int b = Sat16(yb + Sat16(d + Mulhi(d, yuv::B_U)));
  const int g = Sat16(yb + Sat16(Mulhi(d, yuv::G_U) + Mulhi(e, yuv::G_V)));
  const int r = Sat16(yb + Sat16(e + Mulhi(e, yuv::R_V)));
  out[0] = Clamp(b >> 6);
  out[1] = Clamp(g >> 6);
  out[2] = Clamp(r >> 6);
}

// One picture row: `count` pixels from `first` on, chroma shared by 1 << cw pixels.
void Convert_Row_Plain(const uint8_t* y, const uint8_t* u, const uint8_t* v, int cw, int first,
                       int count, uint8_t* out) {
  for (int x = first; x < count; ++x) To_BGR(y[x], u[x >> cw], v[x >> cw], out + 3 * x);
}

#if defined(__x86_64__) || defined(__i386__)
// The byte shuffles that weave sixteen blue, sixteen green and sixteen red bytes into 48 bytes
// of pixels: output vector o, colour c.
struct Weave_Masks {
  alignas(16) int8_t m[3][3][16];
  constexpr Weave_Masks() : m{} {
    for (int o = 0; o < 3; ++o) {
      for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 16; ++k) {
          const int j = 16 * o + k;
          m[o][c][k] = static_cast<int8_t>(j % 3 == c ? j / 3 : -128);
        }
      }
    }
  }
};
constexpr Weave_Masks Weave{};

// Sixteen pixels a step, the row's last pixels the plain way.
__attribute__((target("avx2"))) void Convert_Row_Avx2(const uint8_t* y, const uint8_t* u,
                                                      const uint8_t* v, int cw, int count,
                                                      uint8_t* out) {
  const __m256i y_mul = _mm256_set1_epi16(static_cast<int16_t>(yuv::Y_Mul));
  const __m256i bias = _mm256_set1_epi16(yuv::Bias);
  const __m256i k128 = _mm256_set1_epi16(128);
  const __m256i b_u = _mm256_set1_epi16(yuv::B_U);
  const __m256i g_u = _mm256_set1_epi16(yuv::G_U);
  const __m256i g_v = _mm256_set1_epi16(yuv::G_V);
  const __m256i r_v = _mm256_set1_epi16(yuv::R_V);
  __m128i mask[3][3];
  for (int o = 0; o < 3; ++o) {
    for (int c = 0; c < 3; ++c) {
      mask[o][c] = _mm_load_si128(reinterpret_cast<const __m128i*>(Weave.m[o][c]));
    }
  }
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    __m128i uu, vv;
    if (cw == 1) {
      uu = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + (x >> 1)));
      vv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + (x >> 1)));
      uu = _mm_unpacklo_epi8(uu, uu);
      vv = _mm_unpacklo_epi8(vv, vv);
    } else {
      int32_t u4, v4;
      std::memcpy(&u4, u + (x >> 2), 4);
      std::memcpy(&v4, v + (x >> 2), 4);
      uu = _mm_cvtsi32_si128(u4);
      vv = _mm_cvtsi32_si128(v4);
      uu = _mm_unpacklo_epi8(uu, uu);
      vv = _mm_unpacklo_epi8(vv, vv);
      uu = _mm_unpacklo_epi8(uu, uu);
      vv = _mm_unpacklo_epi8(vv, vv);
    }
    const __m256i yy = _mm256_slli_epi16(
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x))), 7);
    const __m256i yb = _mm256_add_epi16(_mm256_mulhi_epu16(yy, y_mul), bias);
    const __m256i d = _mm256_slli_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(uu), k128), 7);
    const __m256i e = _mm256_slli_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(vv), k128), 7);
    const __m256i b = _mm256_adds_epi16(yb, _mm256_adds_epi16(d, _mm256_mulhi_epi16(d, b_u)));
    const __m256i g = _mm256_adds_epi16(
        yb, _mm256_adds_epi16(_mm256_mulhi_epi16(d, g_u), _mm256_mulhi_epi16(e, g_v)));
    const __m256i r = _mm256_adds_epi16(yb, _mm256_adds_epi16(e, _mm256_mulhi_epi16(e, r_v)));
    // Bytes, saturated to 0..255; the packs work per 128-bit half, the permute puts each
    // colour's sixteen bytes together.
    const __m256i br = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(_mm256_srai_epi16(b, 6), _mm256_srai_epi16(r, 6)), 0xD8);
    const __m256i gg = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(_mm256_srai_epi16(g, 6), _mm256_srai_epi16(g, 6)), 0xD8);
    const __m128i bytes[3] = {_mm256_castsi256_si128(br), _mm256_castsi256_si128(gg),
                              _mm256_extracti128_si256(br, 1)};
    for (int o = 0; o < 3; ++o) {
      const __m128i woven = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(bytes[0], mask[o][0]),
                                                      _mm_shuffle_epi8(bytes[1], mask[o][1])),
                                         _mm_shuffle_epi8(bytes[2], mask[o][2]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x + 16 * o), woven);
    }
  }
  Convert_Row_Plain(y, u, v, cw, x, count, out);
}

void Convert_Row(const uint8_t* y, const uint8_t* u, const uint8_t* v, int cw, int count,
                 uint8_t* out) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && (cw == 1 || cw == 2)) {
    Convert_Row_Avx2(y, u, v, cw, count, out);
  } else {
    Convert_Row_Plain(y, u, v, cw, 0, count, out);
  }
}
#else
void Convert_Row(const uint8_t* y, const uint8_t* u, const uint8_t* v, int cw, int count,
                 uint8_t* out) {
  Convert_Row_Plain(y, u, v, cw, 0, count, out);
}
#endif

// Whether every block of the frame carries the section type of its place and the number of
// its sequence, and the header's 50-field flag agrees with the sequence count. The decoder
// itself looks at no block id: a shifted frame, or bytes that are no frame at all, would come
// out as a noise picture once it has seen a good frame.
bool DIF_Structure_Sound(const uint8_t* frame, size_t length) {
  const int sequences = static_cast<int>(length / DIF_Sequence_Bytes);
  if (((frame[3] & 0x80) != 0) != (sequences == 12)) return false;
  for (int s = 0; s < sequences; ++s) {
    if (!DIF_Sequence_Sound(frame + static_cast<size_t>(s) * DIF_Sequence_Bytes, s)) return false;
  }
  return true;
}

}  // namespace

DV_Decoder::DV_Decoder() = default;
DV_Decoder::~DV_Decoder() = default;

bool DV_Decoder::Decode(const uint8_t* frame, size_t length, cDIBSection& surface,
                        const Rows_Done& rows_done) {
  if (!frame || length == 0 || length > (size_t{1} << 24)) return false;
  if ((length == static_cast<size_t>(DV_PAL_Frame_Size) ||
       length == static_cast<size_t>(DV_NTSC_Frame_Size)) &&
      !DIF_Structure_Sound(frame, length)) {
    return false;
  }
  if (!codec_) {
    auto codec = std::make_unique<Codec>();
    const AVCodec* dv = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
    if (!dv) return false;
    codec->context = avcodec_alloc_context3(dv);
    codec->packet = av_packet_alloc();
    codec->frame = av_frame_alloc();
    if (!codec->context || !codec->packet || !codec->frame) return false;
    codec->context->thread_count = 1;
    if (avcodec_open2(codec->context, dv, nullptr) < 0) return false;
    codec_ = std::move(codec);
  }
  // The decoder reads its input with a padding of zero bytes behind it. The buffer is used
  // again when the decoder holds no reference to it any more.
  const size_t padded = length + AV_INPUT_BUFFER_PADDING_SIZE;
  if (!codec_->input || static_cast<size_t>(codec_->input->size) < padded ||
      !av_buffer_is_writable(codec_->input)) {
    av_buffer_unref(&codec_->input);
    codec_->input = av_buffer_alloc(padded);
    if (!codec_->input) return false;
  }
  std::copy(frame, frame + length, codec_->input->data);
  std::fill(codec_->input->data + length, codec_->input->data + padded, uint8_t{0});
  AVPacket* packet = codec_->packet;
  packet->buf = av_buffer_ref(codec_->input);
  if (!packet->buf) return false;
  packet->data = codec_->input->data;
  packet->size = static_cast<int>(length);
  int sent = avcodec_send_packet(codec_->context, packet);
  av_packet_unref(packet);
  if (sent < 0) {
    avcodec_flush_buffers(codec_->context);
    return false;
  }
  if (avcodec_receive_frame(codec_->context, codec_->frame) < 0) {
    avcodec_flush_buffers(codec_->context);
    return false;
  }
  if (codec_->frame->decode_error_flags != 0) {
    av_frame_unref(codec_->frame);
    return false;
  }
  ++decodes_;
  const AVFrame* f = codec_->frame;
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f->format));
  const bool planar_yuv = desc && (desc->flags & AV_PIX_FMT_FLAG_PLANAR) &&
                          !(desc->flags & AV_PIX_FMT_FLAG_RGB) && desc->nb_components == 3 &&
                          desc->comp[0].depth == 8;
  if (!planar_yuv || f->width <= 0 || f->height <= 0) {
    av_frame_unref(codec_->frame);
    return false;
  }
  if (surface.Width() != f->width || surface.Height() != f->height ||
      !surface.DIBSectionBitsPtr()) {
    surface.Create(f->width, f->height);
  }
  uint8_t* bits = surface.DIBSectionBitsPtr();
  if (!bits || surface.Width() != f->width || surface.Height() != f->height) {
    av_frame_unref(codec_->frame);
    return false;
  }
  const int32_t stride = surface.BytesPerScanLine();
  const int cw = desc->log2_chroma_w;
  const int ch = desc->log2_chroma_h;
  // The surface's rows in the order they lie in memory (the bottom of the picture first), a
  // band at a time, so a caller told of each band can work on it while it is still in the cache.
  const int32_t height = f->height;
  for (int32_t first = 0; first < height; first += Band_Rows) {
    const int32_t end = std::min(first + Band_Rows, height);
    for (int32_t memory_row = first; memory_row < end; ++memory_row) {
      const int row = height - 1 - memory_row;  // from the top of the picture
      const uint8_t* y = f->data[0] + static_cast<ptrdiff_t>(row) * f->linesize[0];
      const uint8_t* u = f->data[1] + static_cast<ptrdiff_t>(row >> ch) * f->linesize[1];
      const uint8_t* v = f->data[2] + static_cast<ptrdiff_t>(row >> ch) * f->linesize[2];
      Convert_Row(y, u, v, cw, f->width, bits + static_cast<ptrdiff_t>(memory_row) * stride);
    }
    if (rows_done) rows_done(first, end);
  }
  av_frame_unref(codec_->frame);
  return true;
}

}  // namespace zv

namespace zv {

std::vector<uint8_t> DV_Encode_Frame(const Bgr_Picture& picture) {
  std::vector<uint8_t> out;
  const bool pal = picture.height == 576;
  if (!picture.bits || picture.width != 720 || (!pal && picture.height != 480) ||
      picture.stride < 3 * picture.width) {
    return out;
  }
  const AVCodec* dv = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
  if (!dv) return out;
  AVCodecContext* context = avcodec_alloc_context3(dv);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  if (context && frame && packet) {
    context->width = picture.width;
    context->height = picture.height;
    context->pix_fmt = pal ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P;
    context->time_base = pal ? AVRational{1, 25} : AVRational{1001, 30000};
    context->thread_count = 1;
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    if (avcodec_open2(context, dv, nullptr) == 0 && av_frame_get_buffer(frame, 0) == 0) {
      const int cw = pal ? 1 : 2;
      const int ch = pal ? 1 : 0;
      // BT.601 studio range from full-range red, green, blue; chroma from the block's first pixel.
      for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row =
            picture.bits + static_cast<ptrdiff_t>(picture.height - 1 - y) * picture.stride;
        for (int x = 0; x < picture.width; ++x) {
          const int b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
          frame->data[0][y * frame->linesize[0] + x] =
              Clamp((16 * 256 * 256 + 16829 * r + 33039 * g + 6416 * b + 32768) >> 16);
          if (x % (1 << cw) == 0 && y % (1 << ch) == 0) {
            frame->data[1][(y >> ch) * frame->linesize[1] + (x >> cw)] =
                Clamp((128 * 256 * 256 - 9714 * r - 19070 * g + 28784 * b + 32768) >> 16);
            frame->data[2][(y >> ch) * frame->linesize[2] + (x >> cw)] =
                Clamp((128 * 256 * 256 + 28784 * r - 24103 * g - 4681 * b + 32768) >> 16);
          }
        }
      }
      frame->pts = 0;
      if (avcodec_send_frame(context, frame) == 0 && avcodec_send_frame(context, nullptr) == 0 &&
          avcodec_receive_packet(context, packet) == 0) {
        out.assign(packet->data, packet->data + packet->size);
      }
    }
  }
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  return out;
}

}  // namespace zv
