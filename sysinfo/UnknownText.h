#pragma once

// The text every probe keeps for a fact it could not learn.
inline constexpr char kUnknownText[] = "Unknown";
