/*
 * Gives variant-backed keys and values their type and equality, and keeps a hashtable as a list of
 * entries searched from the front.
 */
#include "ExitGames/Common/Values.h"

#include <algorithm>

namespace ExitGames::Common
{
EValueType Key::getType() const
{
    // The cases follow the order of the alternatives in Value; reordering those changes the
    // reported types.
    switch (Value.index())
    {
    case 0: return EValueType::Byte;
    case 1: return EValueType::Int32;
    default: return EValueType::Text;
    }
}

bool Object::isArray() const { return getType() == EValueType::Int32Array || getType() == EValueType::TextArray; }

bool operator==(const Object& A, const Object& B)
{
    // A byte 1 and an int32 1 differ. Past this check, both getIf and get_if on B yield non-null
    // pointers.
    if (A.Value.index() != B.Value.index())
        return false;
    if (const Hashtable* TableA = A.getIf<Hashtable>())
        return *TableA == *B.getIf<Hashtable>();
    return std::visit(
        [&B](const auto& ValueA) {
            using T = std::decay_t<decltype(ValueA)>;
            if constexpr (std::is_same_v<T, Object::TableBox>)
                return false; // handled above
            else
                return ValueA == *std::get_if<T>(&B.Value);
        },
        A.Value);
}

// Replacing keeps the entry's position; a new key goes last, so keys stay unique.
void Hashtable::put(Key K, Object V)
{
    for (Entry& E : Entries)
    {
        if (E.key == K)
        {
            E.value = std::move(V);
            return;
        }
    }
    Entries.push_back(Entry{std::move(K), std::move(V)});
}

// The pointer leads into Entries: a later put or remove may invalidate it.
const Object* Hashtable::getValue(const Key& K) const
{
    for (const Entry& E : Entries)
        if (E.key == K)
            return &E.value;
    return nullptr;
}

bool Hashtable::remove(const Key& K)
{
    auto It = std::find_if(Entries.begin(), Entries.end(), [&K](const Entry& E) { return E.key == K; });
    if (It == Entries.end())
        return false;
    Entries.erase(It);
    return true;
}

// Order does not matter: with equal sizes and unique keys, finding each entry of A in B is enough.
bool operator==(const Hashtable& A, const Hashtable& B)
{
    if (A.getSize() != B.getSize())
        return false;
    for (const Hashtable::Entry& E : A)
    {
        const Object* Other = B.getValue(E.key);
        if (!Other || !(*Other == E.value))
            return false;
    }
    return true;
}
} // namespace ExitGames::Common
