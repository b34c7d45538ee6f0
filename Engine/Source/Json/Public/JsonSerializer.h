#pragma once
#include "JsonObject.h"

namespace FJsonSerializer
{
// Parses a text that holds one JSON object (blanks around it allowed). False, with Out
// untouched, for any other text.
bool Deserialize(const FString& Text, FJsonObjectPtr& Out);
// Parses any JSON value.
bool Deserialize(const FString& Text, FJsonValuePtr& Out);

// The engine's pretty-printed form: one member or element per line, "\r\n" line ends, one tab
// per level, a blank after each colon; short values in an array stay on its line.
bool Serialize(const FJsonObjectPtr& Object, FString& Out);
FString EscapeString(const FString& Text);
} // namespace FJsonSerializer
