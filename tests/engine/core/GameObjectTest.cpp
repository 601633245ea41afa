/*
 * Exercises the object tree and the lookups over it: sibling order, reparenting, search by name,
 * path, tag and component type, and handles to destroyed objects. The tests build small trees with
 * GameObject::Create and compare what a lookup returns with the exact objects they made, so a
 * wrong match with the right name still fails. The small component types form a base, a derived
 * and an unrelated class for the typed queries. No test here advances a frame: the expectations
 * hold as soon as the call returns, which is why destruction goes through DestroyImmediate.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/Handle.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace core_test {
namespace {

class Marker : public Component {
public:
    // The id tells instances apart where a result is compared by value, not by address.
    explicit Marker(int id = 0) : Id(id) {}
    int Id;
};
class SpecialMarker : public Marker {
public:
    // A query for Marker has to return this type too; 99 shows that the base part is intact when
    // read through a Handle<Marker>.
    SpecialMarker() : Marker(99) {}
};
class Other : public Component {};

// Turns the child order into a list that ElementsAre can check. GetChild is dereferenced unchecked
// because the index stays below ChildCount; one past the end it gives null.
std::vector<std::string> ChildNames(const GameObject& go) {
    std::vector<std::string> names;
    for (int i = 0; i < go.ChildCount(); ++i) names.push_back(go.GetChild(i)->Name());
    return names;
}

using Objects = CoreTest;

TEST_F(Objects, SiblingOrder) {
    auto& parent = GameObject::Create("P");
    auto& a = GameObject::Create("A", &parent);
    auto& b = GameObject::Create("B", &parent);
    auto& c = GameObject::Create("C", &parent);
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    c.SetAsFirstSibling();
    EXPECT_THAT(ChildNames(parent), ElementsAre("C", "A", "B"));
    c.SetAsLastSibling();
    EXPECT_THAT(ChildNames(parent), ElementsAre("A", "B", "C"));
    // The index counts after the object is taken out: A leaves B, C and goes back in at 1, giving
    // B, A, C.
    a.SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(parent), ElementsAre("B", "A", "C"));
    b.SetSiblingIndex(50);  // clamped
    EXPECT_THAT(ChildNames(parent), ElementsAre("A", "C", "B"));
    // Clamped at the low end as well, so -3 means 0.
    b.SetSiblingIndex(-3);
    EXPECT_THAT(ChildNames(parent), ElementsAre("B", "A", "C"));
    EXPECT_EQ(parent.GetChild(3), nullptr);

    // Roots of a scene are ordered too.
    auto& other = GameObject::Create("Q");
    // Q was created after P, so it only becomes root 0 through this call.
    other.SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene().GetRoot(0), &other);
}

TEST_F(Objects, SetParentMovesAndRefusesCycles) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B", &a);
    auto& c = GameObject::Create("C", &b);
    // C is a grandchild of A, so accepting this would close the loop A, B, C, A.
    EXPECT_FALSE(a.SetParent(&c));
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_EQ(a.Parent(), nullptr);
    // Moving up to a grandparent is no cycle; C is appended behind B, the child already there.
    EXPECT_TRUE(c.SetParent(&a));
    EXPECT_THAT(ChildNames(a), ElementsAre("B", "C"));
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(c.IsChildOf(b));
    // A null parent makes B a root beside A, hence the two roots below.
    EXPECT_TRUE(b.SetParent(nullptr));
    EXPECT_EQ(&b.GetScene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 2);
    // One line for each of the two refused moves; the accepted ones log nothing.
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(Objects, FindByNameAndPath) {
    auto& ui = GameObject::Create("UI");
    auto& panel = GameObject::Create("Panel", &ui);
    auto& ok = GameObject::Create("Ok", &panel);
    auto& hidden = GameObject::Create("Hidden", &panel);
    hidden.SetActive(false);
    GameObject::Create("Ok");  // a root with the same name as a deep child

    EXPECT_EQ(ui.FindChild("Panel/Ok"), &ok);
    EXPECT_EQ(ui.FindChild("Panel/Hidden"), &hidden);  // inactive children are found by path
    EXPECT_EQ(ui.FindChild("Panel/Nope"), nullptr);
    // An empty segment matches no child, so a doubled slash is not collapsed.
    EXPECT_EQ(ui.FindChild("Panel//Ok"), nullptr);
    EXPECT_EQ(ui.FindChild(""), nullptr);

    EXPECT_EQ(GameObject::Find("Panel"), &panel);
    EXPECT_EQ(GameObject::Find("UI/Panel/Ok"), &ok);
    // Without a leading slash the first segment may match at any depth; with one it has to be a
    // root.
    EXPECT_EQ(GameObject::Find("Panel/Ok"), &ok);
    EXPECT_EQ(GameObject::Find("/Panel/Ok"), nullptr);  // Panel is no root
    EXPECT_EQ(GameObject::Find("/UI/Panel"), &panel);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // whole-scene search sees active objects only
    EXPECT_EQ(GameObject::Find("UI/Panel/Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("UI/"), nullptr);
    EXPECT_EQ(GameObject::Find(""), nullptr);
}

TEST_F(Objects, FindByTag) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B", &a);
    auto& c = GameObject::Create("C");
    a.SetTag("Enemy");
    b.SetTag("Enemy");
    c.SetTag("Enemy");
    c.SetActive(false);
    EXPECT_TRUE(b.CompareTag("Enemy"));
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), &a);
    // C carries the tag but is inactive, so it is left out; a parent comes before its child.
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Enemy"), ElementsAre(&a, &b));
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(Objects, ComponentQueriesSelfChildrenParents) {
    auto& root = GameObject::Create("Root");
    auto& mid = GameObject::Create("Mid", &root);
    auto& leaf = GameObject::Create("Leaf", &mid);
    auto& off = GameObject::Create("Off", &root);
    off.SetActive(false);
    auto& m1 = mid.AddComponent<Marker>(1);
    auto& m2 = mid.AddComponent<SpecialMarker>();
    auto& m3 = off.AddComponent<Marker>(3);
    auto& other = leaf.AddComponent<Other>();
    m1.SetEnabled(false);  // disabled components are still found

    // The first match in the order of adding wins, even though it is disabled and a more derived
    // one follows.
    EXPECT_EQ(mid.GetComponent<Marker>(), &m1);
    EXPECT_EQ(mid.GetComponent<SpecialMarker>(), &m2);
    EXPECT_EQ(mid.GetComponent<Other>(), nullptr);
    EXPECT_THAT(mid.GetComponents<Marker>(), ElementsAre(&m1, &m2));
    EXPECT_EQ(other.GetComponent<Other>(), &other);

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m1);
    EXPECT_THAT(root.GetComponentsInChildren<Marker>(), ElementsAre(&m1, &m2));
    EXPECT_THAT(root.GetComponentsInChildren<Marker>(true), ElementsAre(&m1, &m2, &m3));
    // The inactive object is skipped even when the search starts on it.
    EXPECT_EQ(off.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(off.GetComponentInChildren<Marker>(true), &m3);

    // Leaf has no Marker, so the search climbs to Mid; the next line shows that it begins with the
    // object itself.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m1);
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), &other);
    EXPECT_EQ(root.GetComponentInParent<Marker>(), nullptr);
    auto& underOff = GameObject::Create("UnderOff", &off);
    // UnderOff is active by its own flag, but the marker sits on the inactive Off, so it takes the
    // flag to reach it.
    EXPECT_EQ(underOff.GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(underOff.GetComponentInParent<Marker>(true), &m3);
}

TEST_F(Objects, FindObjectsOfTypeAcrossLoadedScenes) {
    SceneManager::Register("Extra", [](Scene& scene) { scene.CreateGameObject("E").AddComponent<Marker>(2); });
    auto& here = GameObject::Create("Here").AddComponent<Marker>(1);
    // Additive keeps Here alive beside the new scene, whose registered builder adds the marker
    // with id 2.
    ASSERT_TRUE(SceneManager::LoadScene("Extra", LoadSceneMode::Additive));
    auto& kept = GameObject::Create("Kept");
    kept.AddComponent<Marker>(4);
    SceneManager::DontDestroyOnLoad(kept);
    auto& off = GameObject::Create("Off");
    off.AddComponent<Marker>(3);
    off.SetActive(false);

    std::vector<int> ids;
    for (auto* m : FindObjectsOfType<Marker>()) ids.push_back(m->Id);
    // Marker 4 is still found after DontDestroyOnLoad; 3 is missing because its object is
    // inactive.
    EXPECT_THAT(ids, UnorderedElementsAre(1, 2, 4));
    ids.clear();
    for (auto* m : FindObjectsOfType<Marker>(true)) ids.push_back(m->Id);
    EXPECT_THAT(ids, UnorderedElementsAre(1, 2, 3, 4));
    EXPECT_EQ(FindObjectOfType<Marker>(), &here);
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
}

TEST_F(Objects, HandlesReadNullOnceDestroyed) {
    auto& go = GameObject::Create("A");
    auto& marker = go.AddComponent<SpecialMarker>();
    Handle<GameObject> object(go);
    Handle<SpecialMarker> special(marker);
    // Converting to a base handle is implicit; going back down takes DynamicHandleCast, which
    // gives an empty handle when the type does not fit.
    Handle<Component> base = special;
    Handle<Marker> copy = special;
    EXPECT_TRUE(base);
    EXPECT_EQ(base.Get(), &marker);
    EXPECT_TRUE(copy == special);
    EXPECT_EQ(copy->Id, 99);
    EXPECT_EQ(DynamicHandleCast<SpecialMarker>(base).Get(), &marker);
    EXPECT_FALSE(DynamicHandleCast<Other>(base));

    // Only the component goes, so its handles of every type used here read null while the object's
    // handle stays valid until the object is destroyed too.
    DestroyImmediate(&marker);
    EXPECT_FALSE(special);
    EXPECT_FALSE(base);
    EXPECT_TRUE(copy == nullptr);
    EXPECT_TRUE(object);
    DestroyImmediate(&go);
    EXPECT_FALSE(object);
    EXPECT_EQ(Handle<GameObject>().Get(), nullptr);
}

}  // namespace
}  // namespace core_test
