// The font of every skinned text: the GUI font's metrics in the skin's face.
#pragma once

#include "shared/Holders.h"

namespace ludorax::installer {

// size is the character height in pixels.
UniqueFont CreateSkinFont(int size);

}  // namespace ludorax::installer
