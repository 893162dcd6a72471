#pragma once
// An array held by reference that may be absent, as the progress arrays are: a load replaces the
// array object wholesale, a record shares it with the store, and an old save may lack it.
// Reads and writes outside the array (or on an absent one) are no-ops that report false, so a bad
// index never corrupts memory.
#include <cstddef>
#include <memory>
#include <vector>

namespace cr {

template <class T>
class RefArray {
 public:
  RefArray() = default;  // absent
  // n entries of value.
  explicit RefArray(std::size_t n, T value = T{}) : _p(std::make_shared<std::vector<T>>(n, value)) {}
  // No list constructor or list assignment: RefArray<bool>{43, false} must mean 43 entries, and
  // `a = {}` must mean absent. Build element lists with of({...}).
  static RefArray of(std::vector<T> v) {
    RefArray a;
    a._p = std::make_shared<std::vector<T>>(std::move(v));
    return a;
  }

  bool isNull() const { return !_p; }
  explicit operator bool() const { return bool(_p); }
  std::size_t size() const { return _p ? _p->size() : 0; }
  bool inRange(long long i) const { return _p && i >= 0 && i < static_cast<long long>(_p->size()); }

  // Safe access: value at i, or fallback when out of range or absent.
  T get(long long i, T fallback = T{}) const { return inRange(i) ? (*_p)[std::size_t(i)] : fallback; }
  bool set(long long i, T value) {
    if (!inRange(i)) return false;
    (*_p)[std::size_t(i)] = value;
    return true;
  }
  // Unchecked element access for loops over [0, size()).
  typename std::vector<T>::reference operator[](std::size_t i) { return (*_p)[i]; }
  typename std::vector<T>::const_reference operator[](std::size_t i) const { return (*_p)[i]; }

  const std::vector<T>* vec() const { return _p.get(); }
  std::vector<T>* vec() { return _p.get(); }
  // Same array object (reference identity), as two holders of one array are.
  bool sameAs(const RefArray& o) const { return _p == o._p; }
  bool operator==(const RefArray& o) const {
    if (!_p || !o._p) return !_p && !o._p;
    return *_p == *o._p;
  }

 private:
  std::shared_ptr<std::vector<T>> _p;
};

}  // namespace cr
