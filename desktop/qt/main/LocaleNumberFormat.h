// Sizes as the user reads them: byte counts with the locale's digit grouping,
// and whole kilobytes of 1024 bytes rounded up.
#pragma once

#include "core/text/SizeText.h"

#include <QString>

namespace tessaline {

// How the default locale writes an integer, for the core's texts.
NumberFormat DefaultNumberFormat();

// "0 Bytes" for 0, otherwise n with digit grouping (and a minus sign when
// negative) followed by " Bytes"; lower-cased unless keepCase.
QString FormatByteCount(qint64 n, bool keepCase);

// "0 KB" for 0, otherwise the kilobytes rounded up: 1 and 1024 give "1 KB",
// 1025 gives "2 KB".
QString FormatKilobytes(qint64 n);

// Byte count and kilobytes together, e.g. "40,960 bytes (40 KB)".
QString FormatSizeText(qint64 n, bool keepCase);

}  // namespace tessaline
