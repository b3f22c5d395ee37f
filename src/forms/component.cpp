/*
 * Keeps the ownership tree of components: each one registers with its owner on construction and
 * leaves the list on destruction.
 */
#include "forms/component.h"

#include <algorithm>

namespace forms {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::LoadedAll() {
  // By index: a Loaded() may create further components.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->Loaded();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // Already off the list and without an owner, the component's destructor does not touch this
    // list again.
    last->owner_ = nullptr;
    delete last;
  }
}

}  // namespace forms
