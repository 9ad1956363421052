#pragma once
// The failures the game names, as exceptions. Engine and game code check and throw; a null or
// out-of-range access is never allowed to happen.

#include <stdexcept>
#include <string>

namespace Engine {

/// Base of every failure the engine, framework and game raise on purpose.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A required argument was null (or a destroyed object). `ParamName()` names the argument.
class ArgumentNullError : public Error {
public:
    explicit ArgumentNullError(std::string param)
        : Error("Value cannot be null. (Parameter '" + param + "')"), _param(std::move(param)) {}
    const std::string& ParamName() const { return _param; }

private:
    std::string _param;
};

/// An argument lies outside the values the operation accepts. `ParamName()` names the argument.
class ArgumentOutOfRangeError : public Error {
public:
    explicit ArgumentOutOfRangeError(std::string param, const std::string& detail = {})
        : Error("Specified argument was out of the range of valid values. (Parameter '" + param + "')" +
                (detail.empty() ? "" : " " + detail)),
          _param(std::move(param)) {}
    const std::string& ParamName() const { return _param; }

private:
    std::string _param;
};

/// An index outside the bounds of a list or array.
class IndexOutOfRangeError : public Error {
public:
    explicit IndexOutOfRangeError(const std::string& detail = "Index was outside the bounds of the array.")
        : Error(detail) {}
};

/// A key that is not in a map, or an element that could not be found.
class KeyNotFoundError : public Error {
public:
    explicit KeyNotFoundError(const std::string& detail) : Error(detail) {}
};

/// A key added twice to a map that allows it once.
class DuplicateKeyError : public Error {
public:
    explicit DuplicateKeyError(const std::string& detail) : Error(detail) {}
};

/// Use of an object that is null or already destroyed.
class NullReferenceError : public Error {
public:
    explicit NullReferenceError(const std::string& detail = "Object reference not set to an instance of an object.")
        : Error(detail) {}
};

/// A text that does not parse as the value it should hold.
class ParseError : public Error {
public:
    explicit ParseError(const std::string& detail) : Error(detail) {}
};

/// An operation that is not valid in the object's current state.
class InvalidOperationError : public Error {
public:
    explicit InvalidOperationError(const std::string& detail) : Error(detail) {}
};

}  // namespace Engine
