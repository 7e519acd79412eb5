// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/player/snapshot_options.h"
#include "spatial_view/scene.h"

// The spatial view of the lengths entered so far as an RGB PNG, written
// safely as every snapshot is (safe_write.h).

namespace lokatrix {

// The view's picture as PNG bytes.
std::string EncodeViewPng(const EnteredLengths& lengths, const ViewOptions& options);

// Writes EncodeViewPng's picture to path. Returns an empty text, or what went
// wrong.
std::string WriteViewSnapshot(const EnteredLengths& lengths, const ViewOptions& options,
                              const std::string& path);

}  // namespace lokatrix
