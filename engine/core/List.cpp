/*
 * A doubly linked list of pointer-sized values with a single built-in cursor, which adding,
 * walking, searching and removing all move, so two walks over one list can't be nested. The
 * counted variant keeps a tag and a reference count behind each node in the same allocation. A
 * returned 0 means either no current node or a stored 0.
 */
#include "engine/core/List.h"

#include <cstring>
#include <new>

// Frees the nodes only; whatever the values point to is left to the list's user.
CList::~CList() {
  ListNode* node = m_pHead;
  while (node != nullptr) {
    ListNode* next = node->m_pNext;
    ::operator delete(node);
    node = next;
  }
}

size_t CList::GetNodeSize() const { return sizeof(ListNode); }

CList::ListNode* CList::NewNode(uintptr_t value) {
  // The virtual size lets a derived list reserve bytes behind the node. They are zeroed below, so
  // a node added by plain AddHead or AddTail starts with count 0 and tag 0.
  const size_t size = GetNodeSize() < sizeof(ListNode) ? sizeof(ListNode) : GetNodeSize();
  void* memory = ::operator new(size, std::nothrow);
  if (memory == nullptr) return nullptr;
  std::memset(memory, 0, size);
  return new (memory) ListNode{value, nullptr, nullptr};
}

// The node's own links stay intact, which lets the removers step to a neighbour after unlinking.
void CList::Unlink(ListNode* node) {
  if (node->m_pPrev != nullptr) node->m_pPrev->m_pNext = node->m_pNext;
  else m_pHead = node->m_pNext;
  if (node->m_pNext != nullptr) node->m_pNext->m_pPrev = node->m_pPrev;
  else m_pTail = node->m_pPrev;
}

Result CList::AddHead(uintptr_t value) {
  ListNode* node = NewNode(value);
  if (node == nullptr) return eFailed;
  node->m_pNext = m_pHead;
  if (m_pHead != nullptr) m_pHead->m_pPrev = node;
  else m_pTail = node;
  m_pHead = node;
  // The counted add relies on the cursor being on the new node to fill in its fields.
  m_pCursor = node;
  return eOK;
}

Result CList::AddTail(uintptr_t value) {
  ListNode* node = NewNode(value);
  if (node == nullptr) return eFailed;
  node->m_pPrev = m_pTail;
  if (m_pTail != nullptr) m_pTail->m_pNext = node;
  else m_pHead = node;
  m_pTail = node;
  m_pCursor = node;
  return eOK;
}

uintptr_t CList::First() {
  m_pCursor = m_pHead;
  return m_pCursor != nullptr ? m_pCursor->m_Value : 0;
}

uintptr_t CList::Last() {
  m_pCursor = m_pTail;
  return m_pCursor != nullptr ? m_pCursor->m_Value : 0;
}

uintptr_t CList::Next() {
  // Once a walk has run off either end, Next and Prev both keep giving 0 until the cursor is
  // placed again.
  if (m_pCursor == nullptr) return 0;
  m_pCursor = m_pCursor->m_pNext;
  return m_pCursor != nullptr ? m_pCursor->m_Value : 0;
}

uintptr_t CList::Prev() {
  if (m_pCursor == nullptr) return 0;
  m_pCursor = m_pCursor->m_pPrev;
  return m_pCursor != nullptr ? m_pCursor->m_Value : 0;
}

// Returns the following value with the cursor already on it, so a loop that removes must not also
// call Next, or it would skip a node.
uintptr_t CList::RemoveCurrent() {
  ListNode* node = m_pCursor;
  if (node == nullptr) return 0;
  Unlink(node);
  m_pCursor = node->m_pNext;
  ::operator delete(node);
  return m_pCursor != nullptr ? m_pCursor->m_Value : 0;
}

uintptr_t CList::RemoveCurrentBack() {
  ListNode* node = m_pCursor;
  if (node == nullptr) return 0;
  Unlink(node);
  m_pCursor = node->m_pPrev;
  ::operator delete(node);
  return m_pCursor != nullptr ? m_pCursor->m_Value : 0;
}

// Removes only the first match; a duplicate stays. When nothing matches, the cursor ends up null.
Result CList::Remove(uintptr_t value) {
  // Walks the nodes rather than the returned values: a stored 0 would
  // otherwise end the search early.
  for (m_pCursor = m_pHead; m_pCursor != nullptr; m_pCursor = m_pCursor->m_pNext) {
    if (m_pCursor->m_Value == value) {
      RemoveCurrent();
      return eOK;
    }
  }
  return eFailed;
}

size_t CRefList::GetNodeSize() const { return sizeof(ListNode) + sizeof(RefFields); }

CRefList::RefFields* CRefList::FieldsOf(ListNode* node) {
  static_assert(sizeof(ListNode) % alignof(RefFields) == 0);
  return std::launder(reinterpret_cast<RefFields*>(reinterpret_cast<unsigned char*>(node) + sizeof(ListNode)));
}

// True means the node must go. From count 2 the first call gives false and leaves 1, and the
// second gives true; force gives true at any count.
bool CRefList::DropReference(ListNode* node, bool force) {
  RefFields* fields = FieldsOf(node);
  // A node added without a count (plain AddHead) goes at its first release
  // instead of counting down into the negatives forever.
  const bool last = fields->m_RefCount <= 1;
  --fields->m_RefCount;
  return force || last;
}

Result CRefList::AddRefHead(uintptr_t value, u32 tag) {
  const Result r = AddHead(value);
  if (Failed(r)) return r;
  *FieldsOf(m_pCursor) = RefFields{tag, 1};
  return eOK;
}

Result CRefList::AddRefTail(uintptr_t value, u32 tag) {
  const Result r = AddTail(value);
  if (Failed(r)) return r;
  *FieldsOf(m_pCursor) = RefFields{tag, 1};
  return eOK;
}

// Acts on the cursor's node, so the cursor must be placed by an add or a walk first.
i32 CRefList::AddRef() {
  if (m_pCursor == nullptr) return 0;
  return ++FieldsOf(m_pCursor)->m_RefCount;
}

i32 CRefList::GetRefCount() const {
  return m_pCursor != nullptr ? FieldsOf(m_pCursor)->m_RefCount : 0;
}

// Only the low 8 bits of the tag come back: 0x1FF reads as 0xFF.
u8 CRefList::GetTag() const {
  return m_pCursor != nullptr ? static_cast<u8>(FieldsOf(m_pCursor)->m_Tag & 0xFF) : 0;
}

// The cursor advances whether or not the node was removed, so repeated calls visit each node once.
uintptr_t CRefList::ReleaseCurrent(bool force) {
  if (m_pCursor == nullptr) return 0;
  if (DropReference(m_pCursor, force)) return RemoveCurrent();
  return Next();
}

// eOK means the node is gone. eFailed covers both a value not found, with the cursor null, and one
// still referenced, with the cursor on its node.
Result CRefList::Release(uintptr_t value, bool force) {
  for (m_pCursor = m_pHead; m_pCursor != nullptr; m_pCursor = m_pCursor->m_pNext) {
    if (m_pCursor->m_Value == value) {
      if (!DropReference(m_pCursor, force)) return eFailed;
      RemoveCurrent();
      return eOK;
    }
  }
  return eFailed;
}
