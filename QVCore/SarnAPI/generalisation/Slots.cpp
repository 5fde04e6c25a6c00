#include "generalisation/Slots.h"

#include "logging/Logger.h"

namespace sarn::core::generalisation {
namespace {
bool InRange(int slot) { return slot >= 0 && slot < kSlotCount; }
}  // namespace

void SlotTables::CreateSlots() {
  logging::Logger::Debug("$QVCore$ before for loop...");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    logging::Logger::Debug("$QVCore$ in for loop...");
    if (templates_[slot]) logging::Logger::Debug("$QVCore$ in if loop...");
  }
  CreateTemplateSlots();
  CreateImageSlots();
}

void SlotTables::ClearSlots() {
  ResetTemplateSlots();
  ReleaseImageSlots();
}

void SlotTables::DeleteSlots() {
  ForgetTemplateSlots();
  ForgetImageSlots();
}

void SlotTables::CreateTemplateSlots() {
  for (auto& slot : templates_) slot = std::make_unique<image::TemplateBuffer>();
}
void SlotTables::CreateImageSlots() {
  for (auto& slot : images_) slot = std::make_unique<image::GrayImage>();
}
void SlotTables::ForgetTemplateSlots() {
  for (auto& slot : templates_) slot.reset();
}
void SlotTables::ForgetImageSlots() {
  for (auto& slot : images_) slot.reset();
}
void SlotTables::ResetTemplateSlots() {
  for (auto& slot : templates_) {
    if (slot) slot->Reset();
  }
}
void SlotTables::ReleaseImageSlots() {
  for (auto& slot : images_) {
    if (slot) slot->Release();
  }
}

void SlotTables::SetTemplateSlot(int slot, const image::TemplateBuffer* source) {
  if (!InRange(slot) || !templates_[slot] || source == nullptr) return;
  templates_[slot]->Set(source->Bytes());
}

void SlotTables::SetImageSlot(int slot, const image::GrayImage* source) {
  if (!InRange(slot) || !images_[slot] || source == nullptr) return;
  images_[slot]->AssignFrom(*source);
}

const image::TemplateBuffer* SlotTables::TemplateAt(int slot) const {
  return InRange(slot) ? templates_[slot].get() : nullptr;
}
const image::GrayImage* SlotTables::ImageAt(int slot) const { return InRange(slot) ? images_[slot].get() : nullptr; }

}  // namespace sarn::core::generalisation
