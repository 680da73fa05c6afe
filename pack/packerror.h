// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The numbers the error report shows; the editor shows the number alone.
namespace ErrorNumber {
inline constexpr int OutOfMemory = 7; // a file larger than its cap
inline constexpr int BadIndex = 10;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int FileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int Cancelled = 32755;
} // namespace ErrorNumber

// A failure carried back as a value; number 0 means success.
struct PackError
{
    int number = 0;
    QString description;

    bool isError() const { return number != 0; }
    explicit operator bool() const { return isError(); }
};
