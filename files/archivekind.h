// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The package a theme or a pack is installed from.
enum class ArchiveKind { Zip, TarGz };
