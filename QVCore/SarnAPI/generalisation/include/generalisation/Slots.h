// The captures of a session: eleven template slots and eleven image slots. Slot 0 holds the capture shown last
// (the single capture or the generalised one), slots 1..3 the captures of a three-capture session, 4..10 stay
// empty. Slots hold no object before CreateSlots and after DeleteSlots. The caller serialises access.
#pragma once

#include <array>
#include <memory>

#include "image/GrayImage.h"
#include "image/TemplateBuffer.h"

namespace sarn::core::generalisation {

inline constexpr int kSlotCount = 11;

class SlotTables {
 public:
  // A new empty object in every slot (the old ones reset and dropped).
  void CreateSlots();
  // Every object reset and released; the objects stay.
  void ClearSlots();
  // Every object dropped.
  void DeleteSlots();
  // Variants over one table.
  void CreateTemplateSlots();
  void CreateImageSlots();
  void ForgetTemplateSlots();
  void ForgetImageSlots();
  void ResetTemplateSlots();
  void ReleaseImageSlots();

  // Copies into slot `slot` when it holds an object; nothing otherwise (or for a slot outside 0..10).
  void SetTemplateSlot(int slot, const image::TemplateBuffer* source);
  void SetImageSlot(int slot, const image::GrayImage* source);

  // The slot's object, or nullptr.
  const image::TemplateBuffer* TemplateAt(int slot) const;
  const image::GrayImage* ImageAt(int slot) const;

 private:
  std::array<std::unique_ptr<image::TemplateBuffer>, kSlotCount> templates_;
  std::array<std::unique_ptr<image::GrayImage>, kSlotCount> images_;
};

}  // namespace sarn::core::generalisation
