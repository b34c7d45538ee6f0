#pragma once
#include <mutex>

// A recursive lock, as the engine's critical section is.
class FCriticalSection
{
public:
    void Lock() { Mutex.lock(); }
    void Unlock() { Mutex.unlock(); }

private:
    std::recursive_mutex Mutex;
};

class FScopeLock
{
public:
    explicit FScopeLock(FCriticalSection* InLock) : Lock(InLock) { Lock->Lock(); }
    ~FScopeLock() { Lock->Unlock(); }
    FScopeLock(const FScopeLock&) = delete;
    FScopeLock& operator=(const FScopeLock&) = delete;

private:
    FCriticalSection* Lock;
};
