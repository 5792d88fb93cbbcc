// Movies through libavformat and libavcodec: the pictures are decoded on demand up to the
// movie's time (taken from the platform's clock), the sound is pulled by the mixer from a second
// reader of the same file, so neither side waits for the other.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <string>
#include <vector>

#include "platform/common/files/path_map.h"
#include "platform/common/sound/mixer.h"
#include "platform/plat_movie.h"
#include "platform/plat_sys.h"

namespace {

// One stream of a file with its own reader and decoder.
struct Decoder {
  // Owned by this struct and null until opened. OpenDecoder may fail halfway and leave some of
  // them set, so its callers clean up with Close.
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  bool eof = false;  // the reader has given its last packet

  void Close() {
    // Each of these calls accepts a null pointer and resets it to null, so Close works on a partly
    // opened decoder and leaves it ready for OpenDecoder.
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    stream = -1;
    eof = false;
  }
};

bool OpenDecoder(const std::string& host, AVMediaType type, Decoder* d) {
  if (avformat_open_input(&d->format, host.c_str(), nullptr, nullptr) < 0) return false;
  if (avformat_find_stream_info(d->format, nullptr) < 0) return false;
  const AVCodec* codec = nullptr;
  d->stream = av_find_best_stream(d->format, type, -1, -1, &codec, 0);
  if (d->stream < 0 || !codec) return false;
  d->codec = avcodec_alloc_context3(codec);
  if (!d->codec ||
      avcodec_parameters_to_context(d->codec, d->format->streams[d->stream]->codecpar) < 0)
    return false;
  // The same pictures and samples on every machine.
  d->codec->flags |= AV_CODEC_FLAG_BITEXACT;
  d->codec->thread_count = 1;
  if (avcodec_open2(d->codec, codec, nullptr) < 0) return false;
  d->packet = av_packet_alloc();
  d->frame = av_frame_alloc();
  return d->packet && d->frame;
}

// The next decoded frame into d->frame; false when the stream has no more.
bool NextFrame(Decoder* d) {
  for (;;) {
    // Frames are taken out first and packets are fed only when the decoder asks for more, since
    // one packet may yield no frame or several.
    int r = avcodec_receive_frame(d->codec, d->frame);
    if (r == 0) return true;
    if (r != AVERROR(EAGAIN) || d->eof) return false;
    if (av_read_frame(d->format, d->packet) < 0) {
      d->eof = true;
      // The null packet starts draining, which brings out frames the decoder was still holding
      // back. The loop then runs until it reports the end.
      avcodec_send_packet(d->codec, nullptr);
      continue;
    }
    // The reader returns packets of every stream in the file; those of other streams are dropped.
    if (d->packet->stream_index == d->stream) avcodec_send_packet(d->codec, d->packet);
    av_packet_unref(d->packet);
  }
}

int64_t FrameMs(const Decoder& d, int64_t fallback) {
  int64_t ts = d.frame->best_effort_timestamp;
  if (ts == AV_NOPTS_VALUE) return fallback;
  AVStream* s = d.format->streams[d.stream];
  // Files may start at a nonzero timestamp, so times are counted from the stream's start. In a
  // 1/90000 time base, 3600 units after the start is 40 ms.
  int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
  return av_rescale_q(ts - start, s->time_base, AVRational{1, 1000});
}

int32_t ReadSound(void* context, int16_t* out, int32_t frames);

}  // namespace

struct PlatMovieFile {
  std::string host;
  Decoder video;
  int32_t width = 0, height = 0;
  // The 40 stays in force when no frame rate can be determined.
  int64_t frameMs = 40;  // how long a picture shows
  AVFrame* current = nullptr;
  bool haveCurrent = false;
  // Advance swaps this with current, so the two frames are allocated once and reused.
  AVFrame* pending = nullptr;  // decoded, not yet due
  bool havePending = false;
  int64_t pendingMs = 0;
  int64_t lastEndMs = 0;  // when the picture shown now stops being due
  bool videoEnded = false;
  bool playing = false;
  int64_t baseMs = 0;     // movie time at the last play or halt
  uint32_t playTick = 0;  // the clock then
  std::vector<uint8_t> picture;
  int32_t pictureWidth = 0, pictureHeight = 0;
  // True while picture holds the converted current frame; Advance clears it when the frame
  // changes.
  bool pictureFresh = false;
  // Sound: read under gMixLock only.
  Decoder audio;
  SwrContext* resample = nullptr;
  int32_t channels = 0, rate = 0;
  // Converted samples beyond what the mixer asked for, kept for its next read; leftoverAt is an
  // index in samples, not frames.
  std::vector<int16_t> leftover;
  size_t leftoverAt = 0;
  MixStream* stream = nullptr;
};

namespace {

bool OpenSound(PlatMovieFile* m) {
  if (!OpenDecoder(m->host, AVMEDIA_TYPE_AUDIO, &m->audio)) return false;
  AVCodecContext* c = m->audio.codec;
  // More than two channels are mixed down to stereo by the resampler, and mono stays mono. The
  // rate is kept, leaving rate conversion to the mixer.
  m->channels = std::clamp(c->ch_layout.nb_channels, 1, 2);
  m->rate = c->sample_rate;
  AVChannelLayout out{};
  av_channel_layout_default(&out, m->channels);
  bool ok = swr_alloc_set_opts2(&m->resample, &out, AV_SAMPLE_FMT_S16, m->rate, &c->ch_layout,
                                c->sample_fmt, c->sample_rate, 0, nullptr) >= 0 &&
            swr_init(m->resample) >= 0;
  av_channel_layout_uninit(&out);
  // The limits match those of MixStreamCreate. On failure the caller must run CloseSound, as the
  // decoder or resampler may already exist.
  return ok && m->rate >= 100 && m->rate <= 200000;
}

void CloseSound(PlatMovieFile* m) {
  swr_free(&m->resample);
  m->audio.Close();
  m->leftover.clear();
  m->leftoverAt = 0;
}

int32_t ReadSound(void* context, int16_t* out, int32_t frames) {
  auto* m = static_cast<PlatMovieFile*>(context);
  size_t ch = static_cast<size_t>(m->channels);
  int32_t got = 0;
  while (got < frames) {
    // Leftovers are used up before more is decoded, because the conversion below overwrites them.
    size_t have = (m->leftover.size() - m->leftoverAt) / ch;
    if (have > 0) {
      size_t n = std::min(have, static_cast<size_t>(frames - got));
      std::copy_n(m->leftover.begin() + static_cast<std::ptrdiff_t>(m->leftoverAt), n * ch,
                  out + static_cast<size_t>(got) * ch);
      m->leftoverAt += n * ch;
      got += static_cast<int32_t>(n);
      continue;
    }
    // Running out of sound returns what was gathered so far. The following read then gives 0,
    // which tells the mixer that the source has ended.
    if (!m->resample || !NextFrame(&m->audio)) break;
    AVFrame* f = m->audio.frame;
    // An upper bound for the converted size, so leftover is sized to it first and trimmed to the
    // real count afterwards.
    int room = swr_get_out_samples(m->resample, f->nb_samples);
    if (room <= 0) continue;
    m->leftover.assign(static_cast<size_t>(room) * ch, 0);
    m->leftoverAt = 0;
    uint8_t* dst = reinterpret_cast<uint8_t*>(m->leftover.data());
    int n = swr_convert(m->resample, &dst, room, const_cast<const uint8_t**>(f->extended_data),
                        f->nb_samples);
    // A failed conversion gives a negative count, which becomes an empty leftover, and the loop
    // goes on with the next frame.
    m->leftover.resize(static_cast<size_t>(std::max(n, 0)) * ch);
  }
  return got;
}

int64_t Now(const PlatMovieFile* m) {
  // The 32-bit unsigned difference survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 it
  // is 32 ms.
  return m->playing ? m->baseMs + static_cast<uint32_t>(PlatTickMs() - m->playTick) : m->baseMs;
}

// Decodes pictures until the one due at movie time t is the current one.
void Advance(PlatMovieFile* m, int64_t t) {
  for (;;) {
    if (!m->havePending) {
      // One picture is decoded ahead, since only its timestamp tells whether the current one is
      // still due. A picture without a timestamp is placed where the previous one ends.
      if (m->videoEnded || !NextFrame(&m->video)) {
        m->videoEnded = true;
        return;
      }
      int64_t at = FrameMs(m->video, m->lastEndMs);
      av_frame_unref(m->pending);
      // Moves the picture out without copying it, leaving the decoder's frame empty for the next
      // decode.
      av_frame_move_ref(m->pending, m->video.frame);
      m->pendingMs = at;
      m->havePending = true;
    }
    // The first picture shows from the start.
    if (m->haveCurrent && m->pendingMs > t) return;
    // Late pictures pass through here without being scaled. With pictures at 0, 40, 80 and 120 ms
    // and t = 90, the one at 80 ends up current and the one at 120 pending.
    std::swap(m->current, m->pending);
    m->haveCurrent = true;
    m->havePending = false;
    m->lastEndMs = m->pendingMs + m->frameMs;
    m->pictureFresh = false;
  }
}

bool OpenVideo(PlatMovieFile* m) {
  if (!OpenDecoder(m->host, AVMEDIA_TYPE_VIDEO, &m->video)) return false;
  m->width = m->video.codec->width;
  m->height = m->video.codec->height;
  AVRational fps =
      av_guess_frame_rate(m->video.format, m->video.format->streams[m->video.stream], nullptr);
  // Whole milliseconds, at least 1: 30000/1001 frames per second gives 33.
  if (fps.num > 0 && fps.den > 0) m->frameMs = std::max<int64_t>(1, 1000LL * fps.den / fps.num);
  return m->width > 0 && m->height > 0;
}

void Free(PlatMovieFile* m) {
  // The stream goes first: afterwards the mixer no longer calls ReadSound, which uses the decoder
  // and resampler freed next.
  MixStreamDestroy(m->stream);
  CloseSound(m);
  m->video.Close();
  av_frame_free(&m->current);
  av_frame_free(&m->pending);
  delete m;
}

}  // namespace

PlatMovie PlatMovieOpen(const char* path) {
  PathHost host;
  if (!path || !PathToHost(path, &host)) return nullptr;
  auto* m = new PlatMovieFile;
  m->host = host.host;
  m->current = av_frame_alloc();
  m->pending = av_frame_alloc();
  if (!m->current || !m->pending || !OpenVideo(m)) {
    Free(m);
    return nullptr;
  }
  // Sound is optional: a movie whose sound cannot be opened still opens, with a null stream.
  if (OpenSound(m)) {
    m->stream = MixStreamCreate({ReadSound, m, m->channels, m->rate});
  } else {
    CloseSound(m);
  }
  return m;
}

void PlatMovieClose(PlatMovie movie) {
  if (movie) Free(movie);
}

bool PlatMoviePlay(PlatMovie movie) {
  if (!movie) return false;
  // Decoding up to the present comes first, because the end of the video is only discovered by
  // asking for another picture.
  Advance(movie, Now(movie));
  if (movie->videoEnded && !movie->havePending && Now(movie) >= movie->lastEndMs) return false;
  // Playing an already running movie must not restart the clock, or the time since playTick would
  // be lost.
  if (!movie->playing) {
    movie->playTick = PlatTickMs();
    movie->playing = true;
  }
  if (movie->stream) MixStreamRun(movie->stream, true);
  return true;
}

void PlatMovieHalt(PlatMovie movie) {
  if (!movie || !movie->playing) return;
  // Computed while playing is still set; once it is cleared, Now returns only the old base.
  movie->baseMs = Now(movie);
  movie->playing = false;
  if (movie->stream) MixStreamRun(movie->stream, false);
}

bool PlatMovieRewind(PlatMovie movie) {
  if (!movie) return false;
  movie->video.Close();
  bool ok = OpenVideo(movie);
  movie->haveCurrent = movie->havePending = movie->videoEnded = false;
  movie->lastEndMs = 0;
  movie->baseMs = 0;
  // Playing is left as it was, so a running movie carries on from time zero.
  movie->playTick = PlatTickMs();
  if (movie->stream) {
    // The mixer may be inside ReadSound on another thread, so the sound is reopened and the
    // stream's read-ahead dropped under a single hold of its lock.
    std::lock_guard hold(gMixLock);
    CloseSound(movie);
    OpenSound(movie);
    MixStreamResetLocked(movie->stream, 0);
  }
  return ok;
}

bool PlatMovieIsPlaying(PlatMovie movie) {
  if (!movie || !movie->playing) return false;
  int64_t t = Now(movie);
  // Asking for the state also decodes pictures, which is needed to notice the end.
  Advance(movie, t);
  // The last picture keeps its full display time before the movie counts as over. The playing flag
  // itself stays set until PlatMovieHalt.
  return !(movie->videoEnded && !movie->havePending && t >= movie->lastEndMs);
}

const uint8_t* PlatMovieFrame(PlatMovie movie, int32_t width, int32_t height) {
  if (!movie || width <= 0 || height <= 0) return nullptr;
  Advance(movie, Now(movie));
  if (!movie->haveCurrent) return nullptr;
  // Repeated calls for the same picture and size reuse the conversion. The returned memory belongs
  // to the movie and is overwritten when another picture or size is converted.
  if (movie->pictureFresh && movie->pictureWidth == width && movie->pictureHeight == height)
    return movie->picture.data();
  AVFrame* f = movie->current;
  SwsContext* scale = sws_getContext(
      f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height, AV_PIX_FMT_BGRA,
      SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (!scale) return nullptr;
  movie->picture.assign(static_cast<size_t>(width) * height * 4, 0);
  uint8_t* dst[1] = {movie->picture.data()};
  int stride[1] = {width * 4};
  sws_scale(scale, f->data, f->linesize, 0, f->height, dst, stride);
  sws_freeContext(scale);
  // The fourth byte of each BGRA pixel is alpha, set here to fully opaque.
  for (size_t i = 3; i < movie->picture.size(); i += 4) movie->picture[i] = 255;
  movie->pictureWidth = width;
  movie->pictureHeight = height;
  movie->pictureFresh = true;
  return movie->picture.data();
}
