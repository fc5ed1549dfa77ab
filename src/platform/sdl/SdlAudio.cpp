/*
 * Plays the game's sounds through SDL_mixer, with at most one channel for each source. play()
 * looks the clip up by file name, loading it on first use, and picks an idle channel. ownerOf_
 * (channel to source) and channelOf_ (source to channel) mirror each other, so a change to one
 * needs the matching change to the other.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace sw::sdl {

namespace fs = std::filesystem;

static constexpr int kFirstChannels = 16;

namespace {

// The sound libraries print their own complaints while looking for a device (ALSA prints a
// dozen lines on a machine without one). Only the result matters to the player: one line.
class QuietStderr {
 public:
  QuietStderr() {
    // Text already buffered must reach the real stream before the descriptor is pointed elsewhere.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int devnull = ::open("/dev/null", O_WRONLY);
    // If the copy of the descriptor failed, stderr is left alone, since it could not be put back
    // afterwards.
    if (saved_ >= 0 && devnull >= 0) dup2(devnull, STDERR_FILENO);
    if (devnull >= 0) close(devnull);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(Engine& engine, std::string& error) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kFirstChannels);
  auto audio = std::unique_ptr<SdlAudio>(new SdlAudio(engine));
  // ownerOf_ has one entry per mixer channel, and freeChannel() takes its size as the channel
  // count.
  audio->ownerOf_.resize(kFirstChannels);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Playback stops before the chunks are freed, because a playing channel still reads its chunk;
  // the rest undoes open() in reverse.
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::setFolder(fs::path folder) {
  folder_ = std::move(folder);
  indexed_ = false;
}

void SdlAudio::index() {
  if (indexed_) return;
  // Set before the scan, so a missing or unreadable folder is not searched again for each new
  // clip.
  indexed_ = true;
  files_.clear();
  if (folder_.empty()) folder_ = engine_.scenes().assetRoot() / "sounds";
  std::error_code ec;
  std::vector<fs::path> found;
  for (auto it = fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (it->is_regular_file(ec) && (ext == ".wav" || ext == ".ogg")) found.push_back(it->path());
  }
  // Directory order is not defined, and emplace() keeps the first entry for a name. Sorting makes
  // the choice repeatable: of a/hit.ogg and b/hit.wav, the one in a is used.
  std::sort(found.begin(), found.end());
  for (const fs::path& p : found) files_.emplace(p.stem().string(), p);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  index();
  Mix_Chunk* c = nullptr;
  if (auto f = files_.find(clip); f == files_.end()) {
    engine_.log("sound: no clip named \"" + clip + "\"; it plays nothing");
  } else if (!(c = Mix_LoadWAV(f->second.string().c_str()))) {
    engine_.log("sound: cannot read " + f->second.filename().string() + ": " + Mix_GetError());
  }
  chunks_.emplace(clip, c);  // remembered either way: one line per clip
  return c;
}

int SdlAudio::freeChannel() {
  const int count = static_cast<int>(ownerOf_.size());
  for (int ch = 0; ch < count; ++ch)
    if (!Mix_Playing(ch)) return ch;
  // With all channels busy the count doubles: 16 becomes 32, and channel 16, the first new one, is
  // returned.
  const int grown = Mix_AllocateChannels(count * 2);
  ownerOf_.resize(static_cast<size_t>(grown));
  return grown > count ? count : -1;
}

void SdlAudio::play(SlotId source, const std::string& objectName, const std::string& clip, bool loop, float volume) {
  (void)objectName;
  // Comes before the clip is looked up, so a source falls silent even when its new clip cannot be
  // found.
  stop(source);
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  const int ch = freeChannel();
  if (ch < 0) {
    engine_.log("sound: no free channel for \"" + clip + "\"");
    return;
  }
  // A finished channel is reused: whoever started it last no longer owns it.
  if (SlotId prev = ownerOf_[static_cast<size_t>(ch)]; !prev.isNull()) channelOf_.erase(prev);
  // The mixer's scale ends at MIX_MAX_VOLUME, which is 128, so a volume of 0.5 becomes 64.
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
    engine_.log("sound: cannot play \"" + clip + "\": " + Mix_GetError());
    return;
  }
  ownerOf_[static_cast<size_t>(ch)] = source;
  channelOf_[source] = ch;
}

// A source still listed here has not lost its channel to another one, as play() erases the old
// owner on reuse, so halting cannot cut off a different source's sound.
void SdlAudio::stop(SlotId source) {
  auto it = channelOf_.find(source);
  if (it == channelOf_.end()) return;
  Mix_HaltChannel(it->second);
  ownerOf_[static_cast<size_t>(it->second)] = {};
  channelOf_.erase(it);
}

bool SdlAudio::isPlaying(SlotId source) const {
  auto it = channelOf_.find(source);
  // The entry outlives a sound that has ended by itself, so the mixer has to be asked as well.
  return it != channelOf_.end() && Mix_Playing(it->second) != 0;
}

}  // namespace sw::sdl
