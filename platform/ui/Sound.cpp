/*
 * Hands a sound to the player that made it. The sound keeps a weak handle to the player's lifetime
 * token, and play returns false once that player is destroyed.
 */
#include "platform/ui/Sound.h"

#include "platform/ui/SoundPlayer.h"

namespace platform::ui {

Sound::Sound(SoundPlayer& player, Source source, std::string name, std::filesystem::path path, std::string bytes)
    : player_(&player),
      playerLifetime_(player.lifetime_),
      source_(source),
      name_(std::move(name)),
      path_(std::move(path)),
      bytes_(std::move(bytes)) {}

bool Sound::play() { return !playerLifetime_.expired() && player_->play(*this); }

}  // namespace platform::ui
