#include "ui/unit2.h"

#include "scene/compose.h"
#include "ui/pictures.h"

namespace tavimora {

using scene::AddElement;
using scene::AddImage;
using scene::AddText;

namespace {

const scene::TextStyle kPlateText{pictures::kFontFamily, 19, 0xFF787878};

}  // namespace

void BuildForm2Layout(TForm2& f) {
  f.dxscn1 = std::make_unique<scene::Scene>(kForm2Width, kForm2Height);
  f.Root1 = AddElement<scene::Layout>(f.dxscn1->Root(), "Root1", {0, 0, kForm2Width, kForm2Height});
  // Everything starts hidden: the window is up from the start but shows nothing until the
  // first change of level.
  f.Image1 = AddImage(*f.Root1, "Image1", {131, 172, 140, 136}, pictures::kPlate, false);
  f.Text1 = AddText(*f.Image1, "Text1", {24, 21, 76, 47}, "23%", kPlateText);
  f.Text2 = AddText(*f.Image1, "Text2", {57, 68, 50, 50}, "白天", kPlateText);
  // Sources of the arc icon's picture; never shown themselves.
  f.Image2 = AddImage(*f.Root1, "Image2", {7, 11, 50, 50}, pictures::kSun, false);
  f.Image3 = AddImage(*f.Root1, "Image3", {81, 13, 50, 50}, pictures::kSunCloud, false);
  f.Image4 = AddImage(*f.Root1, "Image4", {164, 15, 50, 50}, pictures::kMoonStars, false);
  f.Image5 = AddImage(*f.Root1, "Image5", {32, 212, 80, 70}, pictures::kSun, false);
}

std::unique_ptr<TForm2> CreateForm2(WindowSystem& windows) {
  auto form = std::make_unique<TForm2>();
  BuildForm2Layout(*form);
  form->window = windows.CreateWindow(
      *form->dxscn1, WindowOptions{"Form2", kForm2Width, kForm2Height, /*stay_on_top=*/false,
                                   /*transparent_for_input=*/true});
  form->window->Move(20, 0);
  form->window->Show();
  return form;
}

}  // namespace tavimora
