#pragma once
#include "CoreTypes.h"
#include <algorithm>
#include <map>
#include <set>
#include <vector>

// Thin engine-style containers over the standard library. An array's storage may come from an
// allocator of its own (the JSON model keeps its lists in its documents' blocks).
template<typename T, typename Alloc = std::allocator<T>>
class TArray : public std::vector<T, Alloc>
{
    using Base = std::vector<T, Alloc>;

public:
    using Base::Base;
    TArray() = default;

    int32 Num() const { return static_cast<int32>(this->size()); }
    bool IsValidIndex(int32 I) const { return I >= 0 && I < Num(); }
    int32 Add(const T& V)
    {
        this->push_back(V);
        return Num() - 1;
    }
    int32 Add(T&& V)
    {
        this->push_back(std::move(V));
        return Num() - 1;
    }
    template<typename... A>
    int32 Emplace(A&&... Args)
    {
        this->emplace_back(std::forward<A>(Args)...);
        return Num() - 1;
    }
    int32 AddUnique(const T& V)
    {
        int32 I = Find(V);
        return I != INDEX_NONE ? I : Add(V);
    }
    void Insert(const T& V, int32 Index) { this->insert(this->begin() + Index, V); }
    void Append(const TArray& O) { this->insert(this->end(), O.begin(), O.end()); }
    int32 Find(const T& V) const
    {
        auto It = std::find(this->begin(), this->end(), V);
        return It == this->end() ? INDEX_NONE : static_cast<int32>(It - this->begin());
    }
    bool Contains(const T& V) const { return Find(V) != INDEX_NONE; }
    int32 Remove(const T& V)
    {
        auto Old = Num();
        this->erase(std::remove(this->begin(), this->end(), V), this->end());
        return Old - Num();
    }
    void RemoveAt(int32 Index) { this->erase(this->begin() + Index); }
    void Empty() { this->clear(); }
    void SetNum(int32 N) { this->resize(static_cast<size_t>(N)); }
    T& Last() { return this->back(); }
    const T& Last() const { return this->back(); }
    T* GetData() { return this->data(); }
    const T* GetData() const { return this->data(); }
};

template<typename K, typename V>
class TMap : public std::map<K, V>
{
public:
    int32 Num() const { return static_cast<int32>(this->size()); }
    V& Add(const K& Key, const V& Value) { return (*this)[Key] = Value; }
    V* Find(const K& Key)
    {
        auto It = this->find(Key);
        return It == this->end() ? nullptr : &It->second;
    }
    const V* Find(const K& Key) const
    {
        auto It = this->find(Key);
        return It == this->end() ? nullptr : &It->second;
    }
    bool Contains(const K& Key) const { return this->count(Key) != 0; }
    int32 Remove(const K& Key) { return static_cast<int32>(this->erase(Key)); }
    void Empty() { this->clear(); }
};

template<typename T>
class TSet : public std::set<T>
{
public:
    int32 Num() const { return static_cast<int32>(this->size()); }
    void Add(const T& V) { this->insert(V); }
    bool Contains(const T& V) const { return this->count(V) != 0; }
    int32 Remove(const T& V) { return static_cast<int32>(this->erase(V)); }
    void Empty() { this->clear(); }
};
