#pragma once
#include <vector>

namespace forms {

// A component owned by another; the owner destroys its components, the last
// created first.
class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }

  // Called once the whole stored description of the owning form has been
  // read: every component and event binding is in place.
  virtual void Loaded() {}

  // Loaded() for this component's owned components, in creation order.
  void LoadedAll();

 protected:
  // Destroys the owned components now, the last created first; for owners
  // whose components must go before the owner's own parts.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

}  // namespace forms
