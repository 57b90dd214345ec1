#include "recording/dv_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>

#include "recording/cdibsection.h"

namespace zv {

struct DV_Decoder::Codec {
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  ~Codec() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
  }
};

namespace {

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// ITU-R BT.601 studio range to full-range blue, green, red, in 16.16 fixed point.
void To_BGR(int y, int u, int v, uint8_t* out) {
  const int c = (y - 16) * 76309;
  const int d = u - 128;
  const int e = v - 128;
  out[0] = Clamp((c + 132201 * d + 32768) >> 16);
  out[1] = Clamp((c - 25675 * d - 53279 * e + 32768) >> 16);
  out[2] = Clamp((c + 104597 * e + 32768) >> 16);
}

}  // namespace

DV_Decoder::DV_Decoder() = default;
DV_Decoder::~DV_Decoder() = default;

bool DV_Decoder::Decode(const uint8_t* frame, size_t length, cDIBSection& surface) {
  if (!frame || length == 0) return false;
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
  // The decoder reads its input with a padding of zero bytes behind it.
  if (av_new_packet(codec_->packet, static_cast<int>(length)) < 0) return false;
  std::copy(frame, frame + length, codec_->packet->data);
  int sent = avcodec_send_packet(codec_->context, codec_->packet);
  av_packet_unref(codec_->packet);
  if (sent < 0) {
    avcodec_flush_buffers(codec_->context);
    return false;
  }
  if (avcodec_receive_frame(codec_->context, codec_->frame) < 0) {
    avcodec_flush_buffers(codec_->context);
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
  const int32_t stride = surface.BytesPerScanLine();
  const int cw = desc->log2_chroma_w;
  const int ch = desc->log2_chroma_h;
  for (int row = 0; row < f->height; ++row) {
    // The top row of the picture is the surface's last row.
    uint8_t* out = bits + static_cast<ptrdiff_t>(f->height - 1 - row) * stride;
    const uint8_t* y = f->data[0] + static_cast<ptrdiff_t>(row) * f->linesize[0];
    const uint8_t* u = f->data[1] + static_cast<ptrdiff_t>(row >> ch) * f->linesize[1];
    const uint8_t* v = f->data[2] + static_cast<ptrdiff_t>(row >> ch) * f->linesize[2];
    for (int x = 0; x < f->width; ++x) To_BGR(y[x], u[x >> cw], v[x >> cw], out + 3 * x);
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
