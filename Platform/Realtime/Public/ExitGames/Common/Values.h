#pragma once

#include "ExitGames/Common/JString.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace RealtimeWire
{
struct FTableAccess;
}

namespace ExitGames::Common
{
// Type tags of values and keys; the numbers are also the wire tags.
enum class EValueType : uint8_t
{
    Null = 0,
    Byte = 1,
    Bool = 2,
    Int32 = 3,
    Int64 = 4,
    Float = 5,
    Text = 6,
    Int32Array = 7,
    TextArray = 8,
    Table = 9,
};

using Int32Array = std::vector<int32_t>;
using TextArray = std::vector<JString>;

// A table key: a byte, an int32 or a text. Byte 1 and int32 1 are different keys.
class Key
{
public:
    Key(uint8_t Value) : Value(Value) {}
    Key(int32_t Value) : Value(Value) {}
    Key(const char* Value) : Value(JString(Value)) {}
    Key(JString Value) : Value(std::move(Value)) {}

    EValueType getType() const;
    template<class T>
    const T* getIf() const
    {
        return std::get_if<T>(&Value);
    }

    friend bool operator==(const Key&, const Key&) = default;
    friend std::strong_ordering operator<=>(const Key&, const Key&) = default;

private:
    std::variant<uint8_t, int32_t, JString> Value;
};

class Hashtable;

// Outcome of a typed read from a table.
enum class EReadResult : uint8_t
{
    Ok,
    Missing,   // no entry under the key
    NotSingle, // an array where a single value was asked for
    WrongType, // an entry of another type
};

// One value of any kit type, a table included. Copies are deep.
class Object
{
public:
    Object() = default;
    Object(uint8_t V) : Value(V) {}
    Object(bool V) : Value(V) {}
    Object(int32_t V) : Value(V) {}
    Object(int64_t V) : Value(V) {}
    Object(float V) : Value(V) {}
    Object(const char* V) : Value(JString(V)) {}
    Object(JString V) : Value(std::move(V)) {}
    Object(Int32Array V) : Value(std::move(V)) {}
    Object(TextArray V) : Value(std::move(V)) {}
    Object(const Hashtable& V);
    Object(Hashtable&& V);

    EValueType getType() const { return static_cast<EValueType>(Value.index()); }
    bool isNull() const { return Value.index() == 0; }
    bool isArray() const;

    // The held value when it has type T (a kit value type or Hashtable), otherwise null.
    template<class T>
    const T* getIf() const;
    template<class T>
    T* getIf();

    friend bool operator==(const Object& A, const Object& B);

private:
    struct TableBox
    {
        std::unique_ptr<Hashtable> Table;
        explicit TableBox(std::unique_ptr<Hashtable> T) : Table(std::move(T)) {}
        TableBox(const TableBox& Other);
        TableBox(TableBox&&) noexcept = default;
        TableBox& operator=(const TableBox& Other);
        TableBox& operator=(TableBox&&) noexcept = default;
        ~TableBox();
    };
    std::variant<std::monostate, uint8_t, bool, int32_t, int64_t, float, JString, Int32Array, TextArray, TableBox>
        Value;
};

// Key/value table in insertion order; put replaces the value of an existing key.
class Hashtable
{
public:
    struct Entry
    {
        Key key;
        Object value;
    };

    void put(Key K, Object V);
    const Object* getValue(const Key& K) const;
    bool contains(const Key& K) const { return getValue(K) != nullptr; }
    bool remove(const Key& K);
    void clear() { Entries.clear(); }
    std::size_t getSize() const { return Entries.size(); }
    bool empty() const { return Entries.empty(); }
    void reserve(std::size_t N) { Entries.reserve(N); }

    const std::vector<Entry>& getEntries() const { return Entries; }
    auto begin() const { return Entries.begin(); }
    auto end() const { return Entries.end(); }

    // Typed read: Ok and Out set only when the entry exists, is single (or the array asked for) and has type T.
    template<class T>
    EReadResult read(const Key& K, T& Out) const;
    // The value under K when the read succeeds, otherwise Fallback.
    template<class T>
    T getValueOr(const Key& K, T Fallback) const
    {
        read(K, Fallback);
        return Fallback;
    }

    // Equal when both hold the same keys with equal values, in any order.
    friend bool operator==(const Hashtable& A, const Hashtable& B);

private:
    friend struct RealtimeWire::FTableAccess;
    std::vector<Entry> Entries;
};

inline Object::Object(const Hashtable& V) : Value(TableBox(std::make_unique<Hashtable>(V))) {}
inline Object::Object(Hashtable&& V) : Value(TableBox(std::make_unique<Hashtable>(std::move(V)))) {}
inline Object::TableBox::TableBox(const TableBox& Other) : Table(std::make_unique<Hashtable>(*Other.Table)) {}
inline Object::TableBox& Object::TableBox::operator=(const TableBox& Other)
{
    Table = std::make_unique<Hashtable>(*Other.Table);
    return *this;
}
inline Object::TableBox::~TableBox() = default;

template<class T>
const T* Object::getIf() const
{
    if constexpr (std::is_same_v<T, Hashtable>)
    {
        const TableBox* Box = std::get_if<TableBox>(&Value);
        return Box ? Box->Table.get() : nullptr;
    }
    else
    {
        return std::get_if<T>(&Value);
    }
}

template<class T>
T* Object::getIf()
{
    return const_cast<T*>(static_cast<const Object*>(this)->getIf<T>());
}

template<class T>
EReadResult Hashtable::read(const Key& K, T& Out) const
{
    const Object* V = getValue(K);
    if (!V)
        return EReadResult::Missing;
    if (const T* Typed = V->getIf<T>())
    {
        Out = *Typed;
        return EReadResult::Ok;
    }
    return V->isArray() ? EReadResult::NotSingle : EReadResult::WrongType;
}
} // namespace ExitGames::Common
