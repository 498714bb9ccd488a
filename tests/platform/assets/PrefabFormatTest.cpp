// The template and scene format: what a good file builds, and where a broken one is said to be broken.
#include <gmock/gmock.h>

#include "AssetsFixture.h"
#include "platform/assets/ContentError.h"
#include "platform/assets/PrefabFormat.h"
#include "platform/assets/SceneAsset.h"
#include "platform/core/SceneObject.h"

namespace ff::test {
namespace {

using ::testing::HasSubstr;

// These tests drive the template and scene reader in two ways: files under the data roots go
// through Resources::Load, and text built in memory goes straight to PrefabFormat::ParseTemplate.
// Good input is checked on the parsed node tree and then on the objects it makes in the scene. Bad
// input must throw a ContentError, whose file, pointer and expected parts are compared separately,
// because each helps an author find the mistake. Vectors compare per axis within 1e-4, since Euler
// angles read back from a quaternion carry rounding error.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(AssetsTest, TemplateCarriesPoseTagsFlagsAndComponentFields) {
  const auto wing = resources.Load<Prefab>("Prefabs/Wing");
  ASSERT_NE(wing, nullptr);
  EXPECT_EQ(wing->path(), "Prefabs/Wing");
  const PrefabNode& root = wing->root();
  EXPECT_EQ(root.name, "Wing");
  EXPECT_EQ(root.tag, "Wing");
  EXPECT_TRUE(root.active);
  ExpectNear(root.position, {1, 2, 3});
  ExpectNear(Rotation::ToEuler(root.rotation), {0, 90, 0});
  ExpectNear(root.scale, {2, 2, 2});

  // ASSERT, because the next line indexes components[0] and must not run on an empty list.
  ASSERT_EQ(root.components.size(), 1u);
  // The cast gives null if the registry built some other type. The pointer is borrowed from the
  // node, so it is good only while the template is held.
  const auto* m = dynamic_cast<const Mover*>(root.components[0].get());
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->speed, 4.5f);
  EXPECT_EQ(m->lane, -2);
  EXPECT_FALSE(m->boost);  // absent: the default stays
  EXPECT_EQ(m->label, "left");
  ExpectNear(m->offset, {0, 1, 0});
  // The expected alpha is an 8-bit channel scaled to 0..1: 128 / 255 is about 0.502.
  EXPECT_EQ(m->tint, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
  ExpectNear(Rotation::ToEuler(m->turn), {0, 180, 0});
  // Mover starts with steps {3}; the list in the file replaces it and is not appended to it.
  EXPECT_EQ(m->steps, (std::vector<float>{1.0f, 2.5f}));
  EXPECT_EQ(m->mode, MoverMode::Fall);

  ASSERT_EQ(root.children.size(), 2u);
  const PrefabNode& tip = root.children[0];
  EXPECT_EQ(tip.name, "Tip");
  EXPECT_EQ(tip.tag, "Untagged");
  EXPECT_FALSE(tip.active);
  ExpectNear(tip.scale, {1, 2, 3});
  const auto* tipMover = dynamic_cast<const Mover*>(tip.components.at(0).get());
  ASSERT_NE(tipMover, nullptr);
  EXPECT_TRUE(tipMover->boost);
  // Speed 1 and steps {3} are Mover's own defaults, so nothing of the root Mover's 4.5 and {1,
  // 2.5} has leaked into this one.
  EXPECT_FLOAT_EQ(tipMover->speed, 1.0f);
  EXPECT_EQ(tipMover->steps, std::vector<float>{3.0f});
  EXPECT_EQ(root.children[1].children.at(0).tag, "Leaf");
}

TEST_F(AssetsTest, TemplateUsesCopyTheTemplateAndApplyOverrides) {
  const auto level = resources.Load<Prefab>("Prefabs/Levels/Level3");
  ASSERT_NE(level, nullptr);
  const auto& kids = level->root().children;
  ASSERT_EQ(kids.size(), 2u);
  // The first use keeps everything Wing has: its name, position, one component and two children.
  // The second differs in name, tag, active flag and position.
  EXPECT_EQ(kids[0].name, "Wing");
  ExpectNear(kids[0].position, {1, 2, 3});
  EXPECT_EQ(kids[0].components.size(), 1u);
  EXPECT_EQ(kids[0].children.size(), 2u);
  EXPECT_EQ(kids[1].name, "FarWing");
  EXPECT_EQ(kids[1].tag, "Far");
  EXPECT_FALSE(kids[1].active);
  ExpectNear(kids[1].position, {0, 0, 50});
  ExpectNear(kids[1].scale, {2, 2, 2});  // not overridden
  // The used template is shared through the cache, not re-read.
  EXPECT_TRUE(resources.IsCached<Prefab>("Prefabs/Wing"));
  // The copied nodes must also build real objects. FarWing is inactive, so the path lookup below
  // has to walk through an inactive object to reach Leaf.
  const auto& made = scene.Instantiate(*level);
  EXPECT_EQ(made.transform().childCount(), 2);
  EXPECT_NE(made.transform().Find("FarWing/Root/Leaf"), nullptr);
}

TEST_F(AssetsTest, SceneObjectsAllExistBeforeTheFirstCreationCallback) {
  const auto main = resources.Load<SceneAsset>("Scenes/Main");
  ASSERT_NE(main, nullptr);
  // The roots come back in file order, and the indexes below rely on it: 0 is the active seeker, 1
  // the manager, 2 an inactive seeker and 3 the template use.
  const std::vector<SceneObject*> roots = main->Instantiate(scene);
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(roots[0]->name(), "Seeker");
  // The manager comes later in the file, yet the seeker saw it on creation.
  EXPECT_TRUE(roots[0]->GetComponent<Seeker>()->found);
  EXPECT_FALSE(roots[2]->activeSelf());
  // Checking created, not found, shows that the callback never ran, rather than that it ran and
  // saw no manager.
  EXPECT_FALSE(roots[2]->GetComponent<Seeker>()->created);
  EXPECT_EQ(roots[3]->name(), "SceneWing");
  EXPECT_TRUE(roots[3]->activeInHierarchy());
  EXPECT_EQ(scene.FindWithTag("Manager"), roots[1]);
  // The loaded scene is unchanged by instantiation, so it can be instantiated again.
  EXPECT_EQ(main->Instantiate(scene).size(), 4u);
  // The second instantiation adds to the same scene and leaves the first in place, so there are
  // now two managers.
  EXPECT_EQ(scene.FindObjectsWithTag("Manager").size(), 2u);
}

// One faulty file: the path to load, the file the error must name, where in it the fault lies, and
// a part of the expectation text. File and pointer must match whole. The pointer is a JSON
// Pointer, or a line and column when the text itself does not parse.
struct Broken {
  const char* path;
  const char* file;
  const char* pointer;
  const char* expected;
};

TEST_F(AssetsTest, BrokenFilesNameTheFileThePlaceAndWhatWasExpected) {
  // Earlier roots win, so the broken files come first and the good ones serve as a fallback.
  resources.SetRoots({Data("broken"), Data("good")});
  // Pointers follow JSON Pointer escaping, where ~1 stands for a slash and ~0 for a tilde:
  // /components/0/a~1b~0 is the key a/b~. The empty pointer is the whole document. A missing field
  // is still named by the place it should have had, as in /children/0/name.
  const Broken cases[] = {
      {"Prefabs/Syntax", "Prefabs/Syntax.prefab.json", "line 1, column 14", "expected valid JSON"},
      {"Prefabs/WrongType", "Prefabs/WrongType.prefab.json", "/children/0/components/1/speed", "expected a number"},
      {"Prefabs/UnknownComponent", "Prefabs/UnknownComponent.prefab.json", "/components/0/type", "\"Nope\""},
      {"Prefabs/NoComponentType", "Prefabs/NoComponentType.prefab.json", "/components/0/type", "component type"},
      {"Prefabs/UnknownField", "Prefabs/UnknownField.prefab.json", "/components/0/sped", "unknown field of Mover"},
      {"Prefabs/EscapedField", "Prefabs/EscapedField.prefab.json", "/components/0/a~1b~0", "unknown field"},
      {"Prefabs/MissingName", "Prefabs/MissingName.prefab.json", "/children/0/name", "expected a string"},
      {"Prefabs/NameNotText", "Prefabs/NameNotText.prefab.json", "/name", "expected a string"},
      {"Prefabs/ShortVector", "Prefabs/ShortVector.prefab.json", "/position", "expected an array of 3 numbers"},
      {"Prefabs/VectorElement", "Prefabs/VectorElement.prefab.json", "/rotation/1", "expected a number"},
      {"Prefabs/BadScale", "Prefabs/BadScale.prefab.json", "/scale", "a number or an array of 3 numbers"},
      {"Prefabs/NodeTypo", "Prefabs/NodeTypo.prefab.json", "/postion", "unknown field of a node"},
      {"Prefabs/ActiveNotBool", "Prefabs/ActiveNotBool.prefab.json", "/active", "expected true or false"},
      {"Prefabs/BadColor", "Prefabs/BadColor.prefab.json", "/components/0/tint", "expected a colour"},
      {"Prefabs/FractionalInt", "Prefabs/FractionalInt.prefab.json", "/components/0/lane", "expected an integer"},
      {"Prefabs/BadListElement", "Prefabs/BadListElement.prefab.json", "/components/0/steps/1", "expected a number"},
      {"Prefabs/ChildrenNotArray", "Prefabs/ChildrenNotArray.prefab.json", "/children", "expected an array"},
      {"Prefabs/NotAnObject", "Prefabs/NotAnObject.prefab.json", "", "expected an object"},
      {"Prefabs/MissingTemplate", "Prefabs/MissingTemplate.prefab.json", "/children/0/prefab",
       "existing template, \"Prefabs/Nowhere\""},
      {"Prefabs/EscapingTemplate", "Prefabs/EscapingTemplate.prefab.json", "/children/0/prefab", "inside the resources"},
      {"Prefabs/SelfUse", "Prefabs/SelfUse.prefab.json", "/prefab", "does not contain itself"},
      // An error inside a used template names that template's file.
      {"Prefabs/UsesBroken", "Prefabs/WrongType.prefab.json", "/children/0/components/1/speed", "expected a number"},
      {"Prefabs/UseWithComponents", "Prefabs/UseWithComponents.prefab.json", "/components",
       "unknown field of a template use"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      resources.Load<Prefab>(c.path);
      // Reached when the load returns at all, even with null for a file that was not found, so a
      // mistyped path in the table cannot pass.
      ADD_FAILURE() << "no content error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.pointer(), c.pointer);
      EXPECT_THAT(e.expected(), HasSubstr(c.expected));
      EXPECT_THAT(std::string(e.what()), HasSubstr(std::string(c.file) + ": "));
    }
    // A broken file is never cached: fixing it and loading again must read it anew.
    EXPECT_FALSE(resources.IsCached<Prefab>(c.path));
  }
}

TEST_F(AssetsTest, BrokenScenesAreContentErrorsToo) {
  resources.SetRoots({Data("broken")});
  // Objects of a scene follow the rules of template nodes, so a bad scale gives the same text as
  // in a template, under /objects/1 for the second object.
  const Broken cases[] = {
      {"Scenes/Typo", "Scenes/Typo.scene.json", "/object", "unknown field of a scene"},
      {"Scenes/BadObject", "Scenes/BadObject.scene.json", "/objects/1/scale", "a number or an array of 3 numbers"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      resources.Load<SceneAsset>(c.path);
      ADD_FAILURE() << "no content error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.pointer(), c.pointer);
      EXPECT_THAT(e.expected(), HasSubstr(c.expected));
    }
  }
}

// A template nested `levels` children deep, built in memory: a file of that size is not worth keeping.
ResourceFile NestedTemplate(Resources& resources, int levels) {
  std::string bytes;
  // Opens one node per level, puts a leaf inside and closes them all again. With 2 levels the leaf
  // sits at /children/0/children/0, so its depth equals the level count when the root is depth 0.
  for (int i = 0; i < levels; ++i) bytes += R"({"name": "n", "children": [)";
  bytes += R"({"name": "leaf"})";
  for (int i = 0; i < levels; ++i) bytes += "]}";
  ResourceFile file;
  file.path = "Prefabs/Deep";
  file.file = "Prefabs/Deep.prefab.json";
  file.bytes = std::move(bytes);
  // Borrowed: the caller's Resources must outlive the parsing of this file.
  file.resources = &resources;
  return file;
}

TEST_F(AssetsTest, DeeplyNestedChildrenAreAContentErrorNotAStackOverflow) {
  // Real templates nest a handful of levels; the reader recursed once per level, so a hundred
  // thousand levels of children used to crash the game instead of reporting the file.
  EXPECT_NO_THROW(PrefabFormat::ParseTemplate(NestedTemplate(resources, 100)));
  // Depth 100 is still accepted, so the first refused node is at depth 101 and its pointer repeats
  // /children/0 101 times.
  std::string tooDeep;
  for (int i = 0; i < 101; ++i) tooDeep += "/children/0";
  // Just past the limit, and far past it. Both must report the same pointer, which shows that
  // reading stops at the first node too deep.
  for (int levels : {101, 100000}) {
    SCOPED_TRACE(levels);
    try {
      PrefabFormat::ParseTemplate(NestedTemplate(resources, levels));
      ADD_FAILURE() << "no content error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "Prefabs/Deep.prefab.json");
      EXPECT_EQ(e.pointer(), tooDeep);
      EXPECT_THAT(e.expected(), HasSubstr("at most 100 levels"));
    }
  }
}

TEST_F(AssetsTest, NumbersBeyondADoubleAreAContentErrorAtTheirLine) {
  // The parser raises these as a range error, not a syntax error; it used to escape the loader.
  ResourceFile file;
  file.path = "Prefabs/Huge";
  file.file = "Prefabs/Huge.prefab.json";
  file.bytes = "{\"name\": \"a\",\n \"position\": [1e999, 0, 0]}";
  file.resources = &resources;
  try {
    PrefabFormat::ParseTemplate(file);
    ADD_FAILURE() << "no content error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "Prefabs/Huge.prefab.json");
    EXPECT_EQ(e.pointer(), "line 2, column 15");
    EXPECT_THAT(e.expected(), HasSubstr("range of a double"));
  }
}

TEST(ContentErrorText, ReadsFileThenPlaceThenExpectation) {
  EXPECT_STREQ(ContentError("Prefabs/Wing.prefab.json", "/children/0/components/1/speed", "expected a number").what(),
               "Prefabs/Wing.prefab.json: /children/0/components/1/speed: expected a number");
  // The empty pointer of the whole document is printed as a slash, so the text never shows an
  // empty place.
  EXPECT_STREQ(ContentError("A.prefab.json", "", "expected an object").what(), "A.prefab.json: /: expected an object");
}

}  // namespace
}  // namespace ff::test
