// Root of every class with virtual operations; objects are deleted through
// their virtual destructor.
#pragma once

class CObjectBase {
 public:
  virtual ~CObjectBase() = default;
};
