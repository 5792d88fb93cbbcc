// Writers of MP3 and movie files through libavformat, libavcodec and libswscale.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/plat_media_writer.h"

namespace {

// Owns the container context, and the file behind it once opened is set. Declare it before any
// Encoder that uses it: destruction then runs in reverse, so the encoders go first and the
// streams, which belong to this context, go last.
struct Output {
  AVFormatContext* format = nullptr;
  bool opened = false;
  bool started = false;
  ~Output() {
    // avformat_free_context does not close the file, so this must come first, and only if
    // avio_open succeeded.
    if (format && opened) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

// Owns the codec context, frame and packet; stream is borrowed from the Output's format context.
// The free calls accept null, so a half-filled Encoder can simply be dropped.
struct Encoder {
  AVCodecContext* context = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
  }
};

// Sends a frame (null flushes) and writes every packet the encoder gives back.
bool Encode(Output* out, Encoder* e, AVFrame* frame) {
  if (avcodec_send_frame(e->context, frame) < 0) return false;
  for (;;) {
    int r = avcodec_receive_packet(e->context, e->packet);
    // EAGAIN means the encoder wants another frame before it gives more; EOF ends a flush. Both
    // are success.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    // Packets come out in the encoder's time base, but avformat_write_header may have changed the
    // stream's. At 30 fps, frame 1 becomes 3000 if the stream counts in 1/90000 s.
    av_packet_rescale_ts(e->packet, e->context->time_base, e->stream->time_base);
    e->packet->stream_index = e->stream->index;
    // The call takes over the packet's data and leaves it blank, ready for the next receive.
    if (av_interleaved_write_frame(out->format, e->packet) < 0) return false;
  }
}

bool OpenOutput(Output* out, const char* path, const char* muxer) {
  return avformat_alloc_output_context2(&out->format, nullptr, muxer, path) >= 0 && out->format;
}

// Call it after the encoders are open, since the header records the streams' codec parameters.
bool StartOutput(Output* out, const char* path) {
  if (avio_open(&out->format->pb, path, AVIO_FLAG_WRITE) < 0) return false;
  out->opened = true;
  out->started = avformat_write_header(out->format, nullptr) >= 0;
  return out->started;
}

bool AddEncoder(Output* out, Encoder* e, AVCodecID id) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return false;
  e->stream = avformat_new_stream(out->format, nullptr);
  e->context = avcodec_alloc_context3(codec);
  e->frame = av_frame_alloc();
  e->packet = av_packet_alloc();
  return e->stream && e->context && e->frame && e->packet;
}

bool OpenEncoder(Output* out, Encoder* e) {
  // The flag has to be set before avcodec_open2, which is when the encoder decides where its
  // headers go.
  if (out->format->oformat->flags & AVFMT_GLOBALHEADER)
    e->context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const AVCodec* codec = avcodec_find_encoder(e->context->codec_id);
  // Parameters are copied after opening so that they include what the encoder filled in itself.
  return avcodec_open2(e->context, codec, nullptr) >= 0 &&
         avcodec_parameters_from_context(e->stream->codecpar, e->context) >= 0;
}

// One tick is one sample frame, which lets EncodeAudio use sample positions as timestamps.
bool SetUpAudio(Output* out, Encoder* e, AVCodecID id, AVSampleFormat format, int32_t channels,
                int32_t rate, int64_t bitRate) {
  if (!AddEncoder(out, e, id)) return false;
  e->context->sample_fmt = format;
  e->context->sample_rate = rate;
  av_channel_layout_default(&e->context->ch_layout, channels);
  e->context->bit_rate = bitRate;
  e->context->time_base = AVRational{1, rate};
  e->stream->time_base = AVRational{1, rate};
  return OpenEncoder(out, e);
}

// Encodes interleaved 16-bit samples, converting them to the encoder's sample layout.
bool EncodeAudio(Output* out, Encoder* e, const int16_t* samples, int32_t frames,
                 int32_t channels) {
  AVCodecContext* c = e->context;
  // PCM encoders report a frame size of 0 and take any length, so 1152 is used. With that chunk,
  // 3000 frames go out as 1152, 1152 and 696; only the last may be short.
  int32_t chunk = c->frame_size > 0 ? c->frame_size : 1152;
  bool planar = av_sample_fmt_is_planar(c->sample_fmt);
  for (int32_t at = 0; at < frames; at += chunk) {
    int32_t n = std::min(chunk, frames - at);
    // Unref drops the buffer, which the encoder may still hold, and clears the fields, so they are
    // set again on each pass.
    av_frame_unref(e->frame);
    e->frame->nb_samples = n;
    e->frame->format = c->sample_fmt;
    e->frame->sample_rate = c->sample_rate;
    if (av_channel_layout_copy(&e->frame->ch_layout, &c->ch_layout) < 0 ||
        av_frame_get_buffer(e->frame, 0) < 0)
      return false;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t ch = 0; ch < channels; ++ch) {
        int16_t v = samples[static_cast<size_t>(at + i) * channels + ch];
        // Planar layouts keep one plane per channel; packed ones interleave in plane 0. The casts
        // rely on both callers choosing a 16-bit format.
        if (planar)
          reinterpret_cast<int16_t*>(e->frame->data[ch])[i] = v;
        else
          reinterpret_cast<int16_t*>(e->frame->data[0])[i * channels + ch] = v;
      }
    e->frame->pts = at;
    if (!Encode(out, e, e->frame)) return false;
  }
  // The flush brings out delayed packets; the encoder accepts no more frames after it.
  return Encode(out, e, nullptr);
}

// Only s is lowered, so tail must be given in lower case: "A.AVI" matches ".avi".
bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  return true;
}

}  // namespace

bool PlatWriteMp3(const char* hostPath, const int16_t* samples, int32_t frames, int32_t channels,
                  int32_t rate) {
  if (!hostPath || !samples || frames <= 0 || (channels != 1 && channels != 2)) return false;
  Output out;
  Encoder audio;
  if (!OpenOutput(&out, hostPath, "mp3") ||
      !SetUpAudio(&out, &audio, AV_CODEC_ID_MP3, AV_SAMPLE_FMT_S16P, channels, rate, 128000) ||
      !StartOutput(&out, hostPath) || !EncodeAudio(&out, &audio, samples, frames, channels))
    return false;
  // Reached only after EncodeAudio has flushed, as the trailer must follow the last packet.
  return av_write_trailer(out.format) >= 0;
}

bool PlatWriteMovie(const char* hostPath, const PlatMovieSpec& spec) {
  if (!hostPath || spec.width <= 0 || spec.height <= 0 || spec.fps <= 0 || spec.frameCount <= 0 ||
      !spec.frames)
    return false;
  std::string path = hostPath;
  bool avi = EndsWith(path, ".avi");
  if (!avi && !EndsWith(path, ".mpg")) return false;
  Output out;
  Encoder video;
  if (!OpenOutput(&out, hostPath, avi ? "avi" : "mpeg") ||
      !AddEncoder(&out, &video, avi ? AV_CODEC_ID_RAWVIDEO : AV_CODEC_ID_MPEG1VIDEO))
    return false;
  // AVI keeps raw 24-bit pixels; MPEG-1 needs planar YUV with halved chroma.
  AVPixelFormat pixels = avi ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_YUV420P;
  AVCodecContext* c = video.context;
  c->width = spec.width;
  c->height = spec.height;
  c->pix_fmt = pixels;
  c->time_base = AVRational{1, spec.fps};
  c->framerate = AVRational{spec.fps, 1};
  // Each picture is coded on its own, without reference to others, and the quantizer below is
  // pinned at 2.
  c->gop_size = 1;
  c->bit_rate = 8000000;
  c->qmin = c->qmax = 2;
  video.stream->time_base = c->time_base;
  if (!OpenEncoder(&out, &video)) return false;
  Encoder audio;
  bool sound = spec.samples && spec.sampleFrames > 0;
  // The audio stream has to be added before StartOutput writes the header.
  if (sound && !SetUpAudio(&out, &audio, avi ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_MP2,
                           AV_SAMPLE_FMT_S16, spec.channels, spec.rate, 192000))
    return false;
  if (!StartOutput(&out, hostPath)) return false;
  // Source and target sizes are equal, so only the pixel format changes.
  SwsContext* scale = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGRA, spec.width,
                                     spec.height, pixels, SWS_POINT, nullptr, nullptr, nullptr);
  if (!scale) return false;
  bool ok = true;
  // Failures leave through ok rather than a return, so that scale is still freed below.
  for (int32_t i = 0; i < spec.frameCount && ok; ++i) {
    av_frame_unref(video.frame);
    video.frame->format = pixels;
    video.frame->width = spec.width;
    video.frame->height = spec.height;
    ok = av_frame_get_buffer(video.frame, 0) >= 0;
    if (!ok) break;
    const uint8_t* src[1] = {spec.frames[i]};
    // Source rows are tightly packed BGRA: a 640-pixel row takes 2560 bytes.
    int srcStride[1] = {spec.width * 4};
    sws_scale(scale, src, srcStride, 0, spec.height, video.frame->data, video.frame->linesize);
    // Counted in 1/fps seconds: at 25 fps, frame 50 is shown at 2 s.
    video.frame->pts = i;
    ok = Encode(&out, &video, video.frame);
  }
  sws_freeContext(scale);
  ok = ok && Encode(&out, &video, nullptr);
  // Sound is encoded after the last picture, with timestamps again from 0; the interleaving writer
  // orders packets by time.
  if (ok && sound) ok = EncodeAudio(&out, &audio, spec.samples, spec.sampleFrames, spec.channels);
  return ok && av_write_trailer(out.format) >= 0;
}
