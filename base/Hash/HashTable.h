// HashTable: a chained table of integer keys with doubly linked nodes, used
// for records addressed by id (every live instance by its instance id).
//
// What must stay true:
//  - the bucket count (mask + 1) is a power of two fixed for the table's life;
//  - a bucket keeps its nodes in insertion order, head to tail; keys need not
//    be unique and lookups answer the earliest node with the key;
//  - count is the number of nodes over all buckets;
//  - the table owns its nodes, never its values, except when Clear is asked
//    to dispose of them.
// The table never locks: it belongs to the thread that owns its holder.
#pragma once

#include <cstdint>

#include "base/MemoryManager.h"

template <typename T> struct HashTable {
    struct Node {
        Node* prev;
        Node* next;
        int32_t key;
        T* value;
    };
    struct Bucket {
        Node* head;
        Node* tail;
    };

    // How Clear disposes of the values.
    enum ClearMode : int {
        CLEAR_KEEP_VALUES = 0,
        CLEAR_DELETE = 1,       // through the value's virtual destructor
        CLEAR_FREE = 2,         // the memory manager's block only
        CLEAR_DESTROY_FREE = 3, // destroyed in place, then the block freed
    };

    Bucket* buckets = nullptr;
    int32_t mask = 0;
    int32_t count = 0;

    explicit HashTable(int32_t bucketMask) : mask(bucketMask) {
        buckets = static_cast<Bucket*>(MemoryManager::Allocate(sizeof(Bucket) * static_cast<size_t>(mask + 1),
                                                               "Platform/Hash", __LINE__, true));
    }
    ~HashTable() {
        Clear(CLEAR_KEEP_VALUES);
        MemoryManager::Release(buckets);
    }
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    void Insert(int32_t key, T* value) {
        Node* node =
            static_cast<Node*>(MemoryManager::Allocate(sizeof(Node), "Platform/Hash", __LINE__, false));
        node->key = key;
        node->value = value;
        node->next = nullptr;
        Bucket& b = buckets[key & mask];
        node->prev = b.tail;
        if (b.tail != nullptr) {
            b.tail->next = node;
        } else {
            b.head = node;
        }
        b.tail = node;
        ++count;
    }

    T* Find(int32_t key) const {
        for (Node* n = buckets[key & mask].head; n != nullptr; n = n->next) {
            if (n->key == key) return n->value;
        }
        return nullptr;
    }

    bool Delete(int32_t key) {
        Bucket& b = buckets[key & mask];
        for (Node* n = b.head; n != nullptr; n = n->next) {
            if (n->key != key) continue;
            Unlink(b, n);
            MemoryManager::Release(n);
            --count;
            return true;
        }
        return false;
    }

    void Clear(int mode) {
        for (int32_t i = mask; i >= 0; --i) {
            Bucket& b = buckets[i];
            while (b.head != nullptr) {
                Node* n = b.head;
                Unlink(b, n);
                T* value = n->value;
                MemoryManager::Release(n);
                --count;
                Dispose(value, mode);
            }
        }
    }

private:
    static void Unlink(Bucket& b, Node* n) {
        if (n->prev != nullptr) {
            n->prev->next = n->next;
        } else {
            b.head = n->next;
        }
        if (n->next != nullptr) {
            n->next->prev = n->prev;
        } else {
            b.tail = n->prev;
        }
    }

    static void Dispose(T* value, int mode) {
        if (value == nullptr) return;
        switch (mode) {
        case CLEAR_DELETE:
            delete value;
            break;
        case CLEAR_FREE:
            MemoryManager::Release(value);
            break;
        case CLEAR_DESTROY_FREE:
            value->~T();
            MemoryManager::Release(value);
            break;
        default:
            break;
        }
    }
};
