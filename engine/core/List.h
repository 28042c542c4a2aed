// The engine's one collection: a doubly linked list of pointer-sized values
// with a single built-in cursor through which it is walked and edited.
// CRefList adds a tag and a reference count to every node so that shared
// resources are freed only when their last user lets go. Owners hold the
// values; the list never frees one.
#pragma once

#include <cstdint>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CList {
 public:
  CList() = default;
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  // Frees whatever nodes are left (never the values they hold).
  virtual ~CList();

  virtual Result AddHead(uintptr_t value);   // the new node becomes head and cursor
  virtual uintptr_t First();                 // cursor = head; 0 when empty
  virtual uintptr_t Next();                  // 0 past the end
  virtual uintptr_t RemoveCurrent();         // cursor moves on; returns its value
  virtual Result AddTail(uintptr_t value);   // the new node becomes tail and cursor
  virtual uintptr_t Last();                  // cursor = tail; 0 when empty
  virtual uintptr_t Prev();                  // 0 before the start
  virtual uintptr_t RemoveCurrentBack();     // cursor moves back; returns its value
  virtual Result Remove(uintptr_t value);    // first node holding it; eFailed when absent
  virtual size_t GetNodeSize() const;        // bytes AddHead and AddTail allocate

 protected:
  struct ListNode {
    uintptr_t m_Value;
    ListNode* m_pNext;
    ListNode* m_pPrev;
  };

  ListNode* m_pHead = nullptr;
  ListNode* m_pTail = nullptr;
  ListNode* m_pCursor = nullptr;   // null before a walk and past either end

 private:
  ListNode* NewNode(uintptr_t value);
  void Unlink(ListNode* node);
};

class CRefList : public CList {
 public:
  size_t GetNodeSize() const override;

  Result AddRefHead(uintptr_t value, u32 tag);   // count starts at 1
  Result AddRefTail(uintptr_t value, u32 tag);   // how a created resource is registered
  i32 AddRef();                                  // cursor's count + 1; returns the new count
  i32 GetRefCount() const;                       // cursor's count
  uintptr_t ReleaseCurrent(bool force);          // returns the next value to visit
  u8 GetTag() const;                             // cursor's tag, low 8 bits
  Result Release(uintptr_t value, bool force);   // 0 when removed, else eFailed

 private:
  // Kept right after the list node, in the same allocation.
  struct RefFields {
    u32 m_Tag;
    i32 m_RefCount;
  };

  static RefFields* FieldsOf(ListNode* node);
  // Drops one reference; true when the node is to go.
  static bool DropReference(ListNode* node, bool force);
};
