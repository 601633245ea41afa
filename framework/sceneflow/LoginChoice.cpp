/*
 * Reads and writes the login choice as one string under a single preference key, so each write
 * replaces the last.
 */
#include "framework/sceneflow/LoginChoice.h"

#include "engine/storage/PlayerPrefs.h"

namespace SceneFlow {

std::string LoginChoice::Get() { return engine::PlayerPrefs::GetString(Key, ""); }

void LoginChoice::SetAnonymousState() { engine::PlayerPrefs::SetString(Key, Guest); }

void LoginChoice::Clear() { engine::PlayerPrefs::SetString(Key, ""); }

}  // namespace SceneFlow
