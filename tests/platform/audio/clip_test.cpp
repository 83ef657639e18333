// Clips from real files written to a temp folder: WAV through SDL, OGG Vorbis through libvorbisfile.
#include "platform/audio/clip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <numbers>

#include "platform/core/log.h"
#include "tests/platform/audio/ogg_encoder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test its own temp folder for real files and collects the warnings logged
// while it runs. The tests rely on both: a refused file must return nothing and leave an exact
// number of warnings, and a good one none.
class ClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    // The sink holds a pointer to this fixture, so TearDown has to remove it before the fixture
    // goes away.
    sink_ = AddLogSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings_.emplace_back(line);
    });
    // The process id and the test name keep the folders apart when several test processes run at
    // the same time.
    dir_ = fs::temp_directory_path() / ("fenlora-clips-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    RemoveLogSink(sink_);
    fs::remove_all(dir_);
  }

  // The stream is a temporary, closed at the end of its statement, so the file is complete on disk
  // before the path is returned. Writing the same name again replaces the old content.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  int sink_ = 0;
  fs::path dir_;
  std::vector<std::string> warnings_;
};

// Appends the raw bytes of a value in the machine's own byte order, which matches WAV's
// little-endian fields on a little-endian machine. Callers name T explicitly because it decides
// the width of the field.
template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  std::uint8_t b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}

// A WAV file: format 1 (16-bit PCM) or 3 (32-bit float), samples interleaved.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, const std::vector<float>& samples) {
  const int bytesPerSample = format == 1 ? 2 : 4;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(bytesPerSample));
  std::vector<std::uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
  // data. Two mono float samples give 8 data bytes, a size field of 44 and a file of 52 bytes.
  Put<std::uint32_t>(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put<std::uint32_t>(out, 16);
  Put<std::uint16_t>(out, static_cast<std::uint16_t>(format));
  Put<std::uint16_t>(out, static_cast<std::uint16_t>(channels));
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(rate));
  // Bytes per second, followed by bytes per frame. Stereo float at 48000 Hz gives 384000 and 8.
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(rate * channels * bytesPerSample));
  Put<std::uint16_t>(out, static_cast<std::uint16_t>(channels * bytesPerSample));
  Put<std::uint16_t>(out, static_cast<std::uint16_t>(bytesPerSample * 8));
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put<std::uint32_t>(out, dataBytes);
  for (float s : samples) {
    // PCM samples must lie within -1 to 1, since 1.0 maps to 32767, the largest 16-bit value.
    // Float samples are stored unchanged.
    if (format == 1)
      Put<std::int16_t>(out, static_cast<std::int16_t>(std::lround(s * 32767.0f)));
    else
      Put<float>(out, s);
  }
  return out;
}

// One channel of samples. The time is i / rate, so the same pitch comes out at every rate and the
// length in seconds is frames / rate.
std::vector<float> Sine(int frames, int rate, float amplitude, float hz = 440) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / static_cast<float>(rate));
  return s;
}

// Loaded clips are interleaved stereo: side 0 is left and side 1 is right.
float Peak(const AudioClip& c, int side) {
  float p = 0;
  for (std::int64_t i = 0; i < c.samples(); ++i) p = std::max(p, std::abs(c.data()[2 * i + side]));
  return p;
}

TEST_F(ClipTest, StereoFloatWavAtTheMixRateLoadsAsIs) {
  std::vector<float> frames;
  // The left channel ramps up and the right stays at -0.5, so swapped or mixed channels would fail
  // the comparison below.
  for (int i = 0; i < 480; ++i) {
    frames.push_back(static_cast<float>(i) / 480.0f);
    frames.push_back(-0.5f);
  }
  auto clip = LoadAudioClip(Write("steps.wav", Wav(3, 2, 48000, frames)));
  ASSERT_TRUE(clip);
  // The clip is named after the file without its folder or extension.
  EXPECT_EQ(clip->name(), "steps");
  EXPECT_EQ(clip->samples(), 480);
  EXPECT_DOUBLE_EQ(clip->length(), 0.01);
  for (int i = 0; i < 960; ++i) ASSERT_FLOAT_EQ(clip->data()[i], frames[i]) << i;
}

TEST_F(ClipTest, MonoPcmWavIsConvertedAndResampled) {
  auto clip = LoadAudioClip(Write("tone.wav", Wav(1, 1, 22050, Sine(22050, 22050, 0.5f))));
  ASSERT_TRUE(clip);
  // One second at 22050 Hz should become one second at 48000 Hz. The resampler may be off by 48
  // frames, a tenth of a percent.
  EXPECT_NEAR(static_cast<double>(clip->samples()), 48000.0, 48.0);
  EXPECT_NEAR(clip->length(), 1.0, 0.001);
  EXPECT_NEAR(Peak(*clip, 0), 0.5f, 0.02f);
  // Mono input is copied to both sides. Every 97th frame is compared, about 495 in all, enough to
  // catch a difference without checking each one.
  for (std::int64_t i = 0; i < clip->samples(); i += 97) ASSERT_EQ(clip->data()[2 * i], clip->data()[2 * i + 1]);
}

// Clips decode on worker threads ahead of their screens: PCM files converted on several threads at
// once, as the first conversions of the process, all come out whole.
TEST_F(ClipTest, PcmWavsConvertOnManyThreadsAtOnce) {
  const std::string path = Write("tone.wav", Wav(1, 1, 48000, Sine(4800, 48000, 0.5f)));
  std::vector<std::future<std::optional<AudioClip>>> loads;
  // The count must equal the number of tasks: each waits until all 16 have arrived, and one too
  // few would leave them waiting forever. Holding them back makes the conversions start together.
  std::latch start(16);
  loads.reserve(16);
  for (int i = 0; i < 16; ++i)
    loads.push_back(std::async(std::launch::async, [&path, &start] {
      start.arrive_and_wait();
      return LoadAudioClip(path);
    }));
  for (auto& load : loads) {
    // An exception thrown on a worker would come out of get() here and fail the test.
    const std::optional<AudioClip> clip = load.get();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 4800);
  }
}

TEST_F(ClipTest, MissingOrBrokenFilesGiveNoneAndAWarning) {
  struct Case {
    std::string file;
    std::vector<std::uint8_t> bytes;
    bool write;
  };
  std::vector<std::uint8_t> truncated = Wav(1, 1, 48000, Sine(100, 48000, 0.5f));
  // 30 bytes end inside the format chunk, whose body runs from byte 20 to byte 36, so not even the
  // header is whole.
  truncated.resize(30);
  const std::vector<Case> cases = {
      {"missing.wav", {}, false},
      {"truncated.wav", truncated, true},
      {"noise.ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}, true},
      {"text.wav", {'h', 'e', 'l', 'l', 'o'}, true},
  };
  for (const Case& c : cases) {
    warnings_.clear();
    // The missing file is never written; only its path is built, in a folder that does exist.
    const std::string path = c.write ? Write(c.file, c.bytes) : (dir_ / c.file).string();
    EXPECT_FALSE(LoadAudioClip(path)) << c.file;
    // Exactly one: a failure must not be reported again by each layer it passes through.
    ASSERT_EQ(warnings_.size(), 1u) << c.file;
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(warnings_[0].rfind("[Audio] ", 0), 0u) << warnings_[0];
    EXPECT_NE(warnings_[0].find(path), std::string::npos) << warnings_[0];
  }
}

TEST_F(ClipTest, FromMemoryAndFromSamples) {
  auto bytes = Wav(3, 1, 48000, {0.25f, 0.5f});
  auto clip = LoadAudioClipFromMemory(bytes, "blip");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "blip");
  EXPECT_EQ(clip->samples(), 2);
  // Index 3 is the right side of the second frame, so this also shows mono being spread to both
  // sides.
  EXPECT_FLOAT_EQ(clip->data()[3], 0.5f);

  // One channel at 24000 Hz: 24000 samples are one second, which resamples to about 48000 frames.
  auto half = AudioClip::FromSamples("low", Sine(24000, 24000, 0.5f, 100), 1, 24000);
  EXPECT_NEAR(static_cast<double>(half.samples()), 48000.0, 48.0);
  EXPECT_NEAR(Peak(half, 1), 0.5f, 0.02f);
}

// WAV headers that ask for what no clip needs are refused with the usual warning before any
// conversion: 1 Hz (48,000 output frames per input frame), 9 channels, over ten minutes, and a
// data chunk that claims more bytes than the file holds (SDL would allocate them first).
TEST_F(ClipTest, WavOutsideTheLimitsIsRefused) {
  std::vector<std::uint8_t> claims4Gb = Wav(1, 1, 48000, Sine(100, 48000, 0.5f));
  // Bytes 40 to 43 are the data chunk's size field. Filled with 0xF0 they read 0xF0F0F0F0, the
  // 4042322160 bytes named in the expected warning, while the file holds only 200.
  for (int i = 40; i < 44; ++i) claims4Gb[static_cast<std::size_t>(i)] = 0xF0;
  struct Case {
    std::string file;
    std::vector<std::uint8_t> bytes;
    std::string why;
  };
  // Each row goes past one limit and keeps the rest of the header ordinary, so the expected reason
  // shows which check refused it. The long file is a single second over the 600 that still load
  // below.
  const std::vector<Case> cases = {
      {"uno-hz.wav", Wav(1, 1, 1, std::vector<float>(20, 0.5f)), "unsupported rate 1 Hz"},
      {"rapido.wav", Wav(1, 1, 400000, std::vector<float>(20, 0.5f)), "unsupported rate 400000 Hz"},
      {"nueve.wav", Wav(1, 9, 48000, std::vector<float>(18, 0.5f)), "unsupported channel count 9"},
      {"largo.wav", Wav(1, 1, 8000, std::vector<float>(601 * 8000, 0.1f)), "too long to decode at load (601 s"},
      {"miente.wav", claims4Gb, "chunk claims 4042322160 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    warnings_.clear();
    const std::string path = Write(c.file, c.bytes);
    EXPECT_FALSE(LoadAudioClip(path));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("[Audio] Could not decode WAV '" + path + "'"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find(c.why), std::string::npos) << warnings_[0];
  }
  // Ten minutes at the limit still load.
  EXPECT_TRUE(LoadAudioClipFromMemory(Wav(1, 1, 8000, std::vector<float>(600 * 8000, 0.1f)), "diez"));
}

// An empty data chunk is a clip of no length, in every format (SDL gives no buffer for it).
TEST_F(ClipTest, AnEmptyWavIsAClipOfLengthZero) {
  // Covers PCM in mono and stereo as well as float, all at 44100 Hz, so these clips would need
  // resampling if they had any frames.
  for (const auto& [format, channels] : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {3, 2}}) {
    warnings_.clear();
    auto clip = LoadAudioClip(Write("vacio.wav", Wav(format, channels, 44100, {})));
    ASSERT_TRUE(clip) << format << " " << channels;
    EXPECT_EQ(clip->samples(), 0);
    EXPECT_EQ(clip->length(), 0.0);
    // Being empty is not an error, so nothing is logged.
    EXPECT_TRUE(warnings_.empty());
  }
}

// A folder or a FIFO where a clip should be: one warning with the reason, no exception, no wait.
TEST_F(ClipTest, AFolderOrFifoAtTheClipsPathIsRefused) {
  fs::create_directories(dir_ / "carpeta.ogg");
  // Opening a FIFO for reading normally waits for a writer, and here there is none. A loader that
  // opened it like a file would hang the test.
  ASSERT_EQ(::mkfifo((dir_ / "tubo.wav").c_str(), 0600), 0);
  for (const auto& [name, why] : std::vector<std::pair<std::string, std::string>>{
           {"carpeta.ogg", "Is a directory"}, {"tubo.wav", "not a regular file (a FIFO)"}}) {
    warnings_.clear();
    const std::string path = (dir_ / name).string();
    EXPECT_FALSE(LoadAudioClip(path));
    // The streamed load must refuse the path as well, with a warning of its own, which makes two
    // per path.
    EXPECT_FALSE(LoadAudioClip(path, {.stream = true}));
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_EQ(warnings_[0], "[Audio] Could not open audio clip '" + path + "': " + why);
  }
}

TEST_F(ClipTest, OggVorbisDecodesAndResamples) {
  auto bytes = AudioTesting::EncodeOgg(Sine(22050, 44100, 0.5f), 44100);
  ASSERT_FALSE(bytes.empty());
  auto clip = LoadAudioClip(Write("song.ogg", bytes));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "song");
  // 22050 frames at 44100 Hz last half a second. Vorbis is lossy, so the peaks below get a wider
  // tolerance than the WAV tests use.
  EXPECT_NEAR(clip->length(), 0.5, 0.002);
  EXPECT_NEAR(Peak(*clip, 0), 0.5f, 0.05f);
  EXPECT_NEAR(Peak(*clip, 1), 0.5f, 0.05f);
  EXPECT_TRUE(warnings_.empty());
}

// Sets every page's checksum again after a test changed bytes in it, as a crafted file would.
std::vector<std::uint8_t> WithChecksums(std::vector<std::uint8_t> d) {
  // Walks the file page by page. The fixed header is 27 bytes and its last byte counts the
  // segments; their sizes follow and add up to the body. One segment of 30 bytes makes a page of
  // 27 + 1 + 30 = 58. The sizes are taken as they stand, so the input has to consist of whole
  // pages.
  for (std::size_t at = 0; at + 27 <= d.size();) {
    const std::size_t segments = d[at + 26];
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += d[at + 27 + i];
    // The page points into d, so setting the checksum writes it straight into the copy that is
    // returned.
    ogg_page page{d.data() + at, static_cast<long>(27 + segments), d.data() + at + 27 + segments,
                  static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    at += 27 + segments + body;
  }
  return d;
}

// Damaged OGG files, decoded at load and streamed: refused with the decoder's reason in words,
// no crash, no leak. The id header's rate sits 12 bytes into the first page's body.
TEST_F(ClipTest, DamagedOggIsRefusedWithTheReasonInWords) {
  const auto good = AudioTesting::EncodeOgg(Sine(9600, 48000, 0.5f), 48000);
  ASSERT_GT(good.size(), 200u);
  // 27 header bytes, one segment size, then 12 bytes of the body: the packet type (1), "vorbis"
  // (6), the version (4) and the channel count (1). The rate therefore starts at byte 40.
  const std::size_t rateAt = 27 + 1 + 12;
  auto withRate = [&](std::uint32_t rate) {
    auto d = good;
    std::memcpy(d.data() + rateAt, &rate, 4);
    // With the old checksum the page would be rejected as damaged and the rate never looked at.
    return WithChecksums(d);
  };
  auto flipped = good;
  // One flipped bit with the checksum left as it was, so the page no longer matches it and is
  // reported as damage.
  flipped[good.size() / 2] ^= 0x10;
  auto truncated = good;
  truncated.resize(good.size() - 50);
  auto badHeader = good;
  badHeader[27 + 1 + 1] = 'X';  // "vXrbis"
  struct Case {
    std::string file;
    std::vector<std::uint8_t> bytes;
    std::string why;
  };
  // The rate and header cases carry valid checksums, so it is their content that gets refused. A
  // rate field of 0xFFFFFFFF is reported as 192001 Hz, not as its raw value.
  const std::vector<Case> cases = {
      {"uno-hz.ogg", withRate(1), "unsupported rate 1 Hz"},
      {"enorme.ogg", withRate(0xFFFFFFFFu), "unsupported rate 192001 Hz"},
      {"volteado.ogg", flipped, "damaged data between pages"},
      {"cortado.ogg", truncated, "a truncated file"},
      {"cabecera.ogg", WithChecksums(badHeader), "not an OGG Vorbis stream"},
      {"ruido.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}, "not an OGG Vorbis stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Decoding at load and opening for streaming must refuse the same files with the same reasons.
    for (bool stream : {false, true}) {
      warnings_.clear();
      const std::string path = Write(c.file, c.bytes);
      EXPECT_FALSE(LoadAudioClip(path, {.stream = stream}));
      ASSERT_EQ(warnings_.size(), 1u);
      EXPECT_NE(warnings_[0].find("[Audio] Could not decode OGG Vorbis '" + path + "': "), std::string::npos)
          << warnings_[0];
      EXPECT_NE(warnings_[0].find(c.why), std::string::npos) << warnings_[0];
      EXPECT_EQ(warnings_[0].find("stb_vorbis"), std::string::npos);
    }
  }
  // The undamaged bytes load, so the refusals above come from the changes and not from the
  // encoder's output.
  EXPECT_TRUE(LoadAudioClipFromMemory(good, "bueno"));
}

}  // namespace
}  // namespace platform
