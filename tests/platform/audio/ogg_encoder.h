// Test helper: encodes a small OGG Vorbis stream with libvorbis.
#pragma once
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::AudioTesting {

// Encodes mono float samples as OGG Vorbis with libvorbis.
inline std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int rate) {
  std::vector<std::uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A rate or quality that libvorbis refuses gives an empty vector, so callers check empty() for
  // failure.
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.5f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number only has to tell streams in one file apart; with a single stream a constant
  // does.
  ogg_stream_init(&os, 1);
  ogg_page og;
  ogg_packet op;
  // The page points into memory owned by the stream state, so its bytes are copied out before the
  // next call on os.
  auto writePage = [&] {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  // The three headers must come first and in this order. The flush below ends their page, so audio
  // starts on a fresh one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &og)) writePage();
  // With 2500 samples n runs 1024, 1024, 452, 0; with none the first pass already ends the stream.
  for (std::size_t at = 0;; at += 1024) {
    const int n = at < samples.size() ? static_cast<int>(std::min<std::size_t>(1024, samples.size() - at)) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      std::memcpy(buffer[0], samples.data() + at, sizeof(float) * static_cast<std::size_t>(n));
    }
    vorbis_analysis_wrote(&vd, n);  // 0 marks the end
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) writePage();
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &og)) writePage();
  // Teardown runs backwards through the setup, with vi last because vd refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace platform::AudioTesting
