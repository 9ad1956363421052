#pragma once
// Stored settings with their own encodings, outside every namespace: booleans as the integers 1 and
// 0 (true only for exactly 1) and colours as "#RRGGBBAA" texts. They use the current runtime's
// key-value store and never save it.

#include <string>

#include "engine/core/math.h"

class Prefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int deflt);
    static void SetBool(const std::string& key, bool state);
    /// True only when the stored integer is exactly 1; `deflt` when the key is absent.
    static bool GetBool(const std::string& key, bool deflt);
    /// Flips the stored state and returns the new one; on an absent key the first toggle yields
    /// `deflt`.
    static bool ToggleBool(const std::string& key, bool deflt);
    /// Stores "#" and eight upper-case hexadecimal digits: red, green, blue, alpha, each 0 … 255.
    static void SetColor(const std::string& key, const Engine::Color& col);
    /// The stored HTML colour text ("#" with 3, 4, 6 or 8 digits, or a colour name); `deflt` (through
    /// its text form) when absent; transparent black when the text does not parse.
    static Engine::Color GetColor(const std::string& key, const Engine::Color& deflt);
};
