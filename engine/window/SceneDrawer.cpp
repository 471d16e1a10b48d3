/*
 * Draws a world's renderers, lines and particle systems as simple coloured shapes through one
 * shader program. Init builds the program, uploads the primitive meshes and looks up the uniforms,
 * and has to succeed with a GL context current before Draw is called. Draw sends the camera and
 * scene-wide values, turns enabled renderers into Items, then draws in passes: opaque items,
 * lines, sprites, translucent items. The GL objects live in Impl and are freed with it, which
 * again needs the context.
 */
#include "engine/window/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>

#include "engine/camera/Camera.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/window/GlProgram.h"
#include "engine/window/PrimitiveMeshes.h"
#include "engine/window/RenderLooks.h"

namespace Engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vColor = aColor;
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLocal = aPos.xy;
    gl_Position = uViewProj * world;
}
)";

// The disc test compares squared lengths: 0.25 is 0.5 squared, the circle inside the 1 x 1 quad.
// Each ground zone is a circle in XZ with its radius in w, where 0 turns it off and the centre's y
// is not used; the enemy tint is mixed in last and so lies over the player's. Light then scales
// the colour from 0.45, facing away, to 1.0, facing the light.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vLocal;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform int uDisc;
uniform vec3 uToLight;
uniform int uGround;
uniform vec4 uPlayerZone;
uniform vec4 uPlayerColor;
uniform vec4 uEnemyZone;
uniform vec4 uEnemyColor;
out vec4 fragColor;
void main() {
    if (uDisc == 1 && dot(vLocal, vLocal) > 0.25) discard;
    vec4 c = uColor * vColor;
    if (uGround == 1) {
        if (uPlayerZone.w > 0.0 && distance(vWorld.xz, uPlayerZone.xz) <= uPlayerZone.w)
            c.rgb = mix(c.rgb, uPlayerColor.rgb, uPlayerColor.a);
        if (uEnemyZone.w > 0.0 && distance(vWorld.xz, uEnemyZone.xz) <= uEnemyZone.w)
            c.rgb = mix(c.rgb, uEnemyColor.rgb, uEnemyColor.a);
    }
    if (uLit == 1) {
        float lambert = max(dot(normalize(vNormal), uToLight), 0.0);
        c.rgb *= 0.45 + 0.55 * lambert;
    }
    fragColor = c;
}
)";

struct Mesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    int count = 0;
};

// Indexes Impl::meshes. kMeshCount has to stay last, as it sizes that array, and a new shape needs
// its own Upload in Init.
enum MeshIndex { kCube, kSphere, kCapsule, kCylinder, kPlane, kQuad, kMeshCount };

// What one draw call needs, filled in by Draw and read by DrawItem. depth is measured along the
// view direction, larger being farther, and serves only the sorting.
struct Item {
    int mesh = kCube;
    Matrix4x4 model;
    Color color;
    bool lit = true;
    bool disc = false;
    bool ground = false;
    int sortingOrder = 0;
    float depth = 0.0f;
};

Color Multiply(Color a, Color b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Material colour times the block's "_Color", times the looks of a named texture on either.
Color RendererColor(const Renderer& r, const RenderLooks& looks) {
    MaterialPropertyBlock block;
    r.GetPropertyBlock(block);
    const Material* material = r.sharedMaterial().get();
    Color c = material ? material->color() : Color::white();
    if (block.HasColor("_Color")) c = Multiply(c, block.GetColor("_Color"));
    // The block's texture name wins over the material's, so only one of them tints. A name the
    // looks do not know leaves the colour as it is.
    std::string texture = block.HasTexture("_MainTex") ? block.GetTexture("_MainTex")
                          : material && material->properties.HasTexture("_MainTex")
                              ? material->properties.GetTexture("_MainTex")
                              : std::string();
    if (!texture.empty()) {
        if (auto tint = looks.TextureColor(texture)) c = Multiply(c, *tint);
    }
    return c;
}

int MeshOf(PrimitiveType shape) {
    switch (shape) {
    case PrimitiveType::Sphere: return kSphere;
    case PrimitiveType::Capsule: return kCapsule;
    case PrimitiveType::Cylinder: return kCylinder;
    case PrimitiveType::Plane: return kPlane;
    case PrimitiveType::Quad: return kQuad;
    case PrimitiveType::Cube: break;
    }
    return kCube;
}

// A skinned body has no mesh here: the shape of its collider stands in, else a 2 m capsule.
void SkinnedShape(const GameObject& object, int& mesh, Matrix4x4& local) {
    // The search starts at the object itself and climbs parent by parent. The first object with a
    // collider ends it, and on one object a box goes before a sphere and a sphere before a
    // capsule.
    const GameObject* at = &object;
    for (; at; at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr) {
        if (auto* box = at->GetComponent<BoxCollider>()) {
            mesh = kCube;
            local = Matrix4x4::TRS(box->center, Quaternion::identity(), box->size);
            break;
        }
        if (auto* sphere = at->GetComponent<SphereCollider>()) {
            float d = 2.0f * sphere->radius;
            mesh = kSphere;
            local = Matrix4x4::TRS(sphere->center, Quaternion::identity(), {d, d, d});
            break;
        }
        if (auto* capsule = at->GetComponent<CapsuleCollider>()) {
            float d = 2.0f * capsule->radius;
            int dir = capsule->direction;
            // The capsule mesh stands along y, so a collider along x is turned about z and one
            // along z about x.
            Quaternion turn = dir == 0 ? Quaternion::Euler(0, 0, 90) : dir == 2 ? Quaternion::Euler(90, 0, 0)
                                                                                 : Quaternion::identity();
            mesh = kCapsule;
            // The mesh is 1 wide and 2 high, hence the halved height: radius 0.4 and height 1.8
            // give a scale of 0.8, 0.9, 0.8. A height below the diameter counts as the diameter.
            local = Matrix4x4::TRS(capsule->center, turn, {d, std::max(capsule->height.value(), d) * 0.5f, d});
            break;
        }
    }
    if (!at) {
        mesh = kCapsule;
        local = Matrix4x4::TRS({0, 1, 0}, Quaternion::identity(), {1, 1, 1});
        return;
    }
    // The collider sits on a parent: its shape is in the parent's space.
    if (at != &object) local = object.transform().worldToLocalMatrix() * at->transform().localToWorldMatrix() * local;
}

}  // namespace

struct SceneDrawer::Impl {
    GlProgram program;
    Mesh meshes[kMeshCount];
    GLuint lineVao = 0;
    GLuint lineVbo = 0;
    int uModel = -1, uViewProj = -1, uNormalMatrix = -1, uColor = -1, uLit = -1, uDisc = -1, uToLight = -1;
    int uGround = -1, uPlayerZone = -1, uPlayerColor = -1, uEnemyZone = -1, uEnemyColor = -1;

    // The zero checks cover a drawer whose Init failed or did not run, and one that drew no line.
    // The program is a member, so it is deleted after this body.
    ~Impl() {
        for (Mesh& m : meshes) {
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
        }
        if (lineVbo) glDeleteBuffers(1, &lineVbo);
        if (lineVao) glDeleteVertexArrays(1, &lineVao);
    }

    // Describes MeshData's six floats a vertex, the normal starting 12 bytes in. It records into
    // the bound vertex array and refers to the bound buffer, so both must be bound first.
    // Attribute 2 stays off, which makes the shader read the constant Draw sets.
    static void Layout() {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    }

    void Upload(Mesh& mesh, const MeshData& data) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                     data.vertices.data(), GL_STATIC_DRAW);
        Layout();
        mesh.count = data.count();
    }

    void SetModel(const Matrix4x4& model) {
        // The matrix keeps its rows together while GL expects columns, so GL_TRUE has it
        // transposed on the way.
        glUniformMatrix4fv(uModel, 1, GL_TRUE, &model.m[0][0]);
        // Uploading the inverse's rows as columns gives its transpose: the normal matrix.
        Matrix4x4 inv = model.inverse();
        float n[9] = {inv.m[0][0], inv.m[0][1], inv.m[0][2], inv.m[1][0], inv.m[1][1],
                      inv.m[1][2], inv.m[2][0], inv.m[2][1], inv.m[2][2]};
        glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, n);
    }

    void DrawItem(const Item& item) {
        SetModel(item.model);
        glUniform4f(uColor, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1i(uLit, item.lit ? 1 : 0);
        glUniform1i(uDisc, item.disc ? 1 : 0);
        glUniform1i(uGround, item.ground ? 1 : 0);
        const Mesh& mesh = meshes[item.mesh];
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    }

    // Builds a ribbon turned to the camera: two vertices for each point, half a width to either
    // side, joined as one strip. Fewer than two points draw nothing, which also keeps count - 1
    // above zero in the division for f.
    void DrawLine(const LineRenderer& line, const Camera& camera) {
        int n = line.positionCount();
        if (n < 2) return;
        const Transform& t = line.transform();
        std::vector<Vector3> points;
        for (int i = 0; i < n; ++i) {
            Vector3 p = line.GetPosition(i);
            points.push_back(line.useWorldSpace ? p : t.TransformPoint(p));
        }
        // Repeating the first point closes the ring: three points become four, with f at 0, 1/3,
        // 2/3 and 1.
        if (line.loop) points.push_back(points.front());
        Vector3 eye = camera.transform().position();
        std::vector<float> strip;
        size_t count = points.size();
        for (size_t i = 0; i < count; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(count - 1);
            // The direction runs from the previous point to the next, which evens out corners; at
            // either end the point itself replaces the missing neighbour. Crossing it with the way
            // to the eye gives the sideways direction that keeps the flat side towards the camera.
            Vector3 along = points[std::min(i + 1, count - 1)] - points[i > 0 ? i - 1 : 0];
            Vector3 side = Vector3::Cross(along, eye - points[i]).normalized();
            float half = 0.5f * Mathf::Lerp(line.startWidth, line.endWidth, f);
            Vector3 a = points[i] + side * half, b = points[i] - side * half;
            // Start to end colour along the points, as the widths go.
            Color c = Color::Lerp(line.startColor, line.endColor, f);
            strip.insert(strip.end(), {a.x, a.y, a.z, 0, 1, 0, c.r, c.g, c.b, c.a, b.x, b.y, b.z, 0, 1, 0, c.r, c.g,
                                       c.b, c.a});
        }
        // Made at the first line and reused after that. The vertex array keeps the layout of ten
        // floats a vertex, position, normal and colour, so later lines only send new data.
        if (!lineVao) {
            glGenVertexArrays(1, &lineVao);
            glGenBuffers(1, &lineVbo);
            glBindVertexArray(lineVao);
            glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
            const GLsizei stride = 10 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        }
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(strip.size() * sizeof(float)), strip.data(),
                     GL_STREAM_DRAW);
        // The points are already in world space. Uniforms keep what the last DrawItem set, so each
        // is set again here; with uDisc left on, whatever lies more than 0.5 from the world origin
        // in xy would be discarded.
        SetModel(Matrix4x4::identity());
        glUniform1i(uLit, 0);
        glUniform1i(uDisc, 0);
        glUniform1i(uGround, 0);
        glUniform4f(uColor, 1, 1, 1, 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(count * 2));
    }
};

SceneDrawer::SceneDrawer() : _impl(std::make_unique<Impl>()) {}
SceneDrawer::~SceneDrawer() = default;

Result<Unit> SceneDrawer::Init() {
    Impl& d = *_impl;
    if (auto r = d.program.Build(kVertex, kFragment); !r) return r;
    d.Upload(d.meshes[kCube], PrimitiveMeshes::Cube());
    d.Upload(d.meshes[kSphere], PrimitiveMeshes::Sphere());
    d.Upload(d.meshes[kCapsule], PrimitiveMeshes::Capsule());
    d.Upload(d.meshes[kCylinder], PrimitiveMeshes::Cylinder());
    d.Upload(d.meshes[kPlane], PrimitiveMeshes::Plane());
    d.Upload(d.meshes[kQuad], PrimitiveMeshes::Quad());
    GLuint p = d.program.id();
    d.uModel = glGetUniformLocation(p, "uModel");
    d.uViewProj = glGetUniformLocation(p, "uViewProj");
    d.uNormalMatrix = glGetUniformLocation(p, "uNormalMatrix");
    d.uColor = glGetUniformLocation(p, "uColor");
    d.uLit = glGetUniformLocation(p, "uLit");
    d.uDisc = glGetUniformLocation(p, "uDisc");
    d.uToLight = glGetUniformLocation(p, "uToLight");
    d.uGround = glGetUniformLocation(p, "uGround");
    d.uPlayerZone = glGetUniformLocation(p, "uPlayerZone");
    d.uPlayerColor = glGetUniformLocation(p, "uPlayerColor");
    d.uEnemyZone = glGetUniformLocation(p, "uEnemyZone");
    d.uEnemyColor = glGetUniformLocation(p, "uEnemyColor");
    // GL keeps errors until they are read, so this also reports one left by a call made before
    // Init.
    std::string error = TakeGlError();
    if (!error.empty()) return Fail(error);
    return Ok();
}

// The view matrix undoes the camera's pose, leaving its scale out. The camera looks along +z, so
// the perspective branch copies z into w. Both branches map near to -1 and far to 1: with near 1
// and far 3, perspective takes z = 1 to (2 - 3) / 1 = -1 and z = 3 to (6 - 3) / 3 = 1. Near and
// far must differ, and aspect must not be 0.
Matrix4x4 SceneDrawer::ViewProjection(const Camera& camera) {
    const Transform& t = camera.transform();
    Matrix4x4 view = Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).inverse();
    float aspect = camera.aspect();
    float n = camera.nearClipPlane, f = camera.farClipPlane;
    Matrix4x4 p;
    if (camera.orthographic) {
        // orthographicSize is half the height seen: with size 5 and aspect 2, x = 10 and y = 5
        // both land on 1.
        p.m[0][0] = 1.0f / (camera.orthographicSize * aspect);
        p.m[1][1] = 1.0f / camera.orthographicSize;
        p.m[2][2] = 2.0f / (f - n);
        p.m[2][3] = -(f + n) / (f - n);
    } else {
        float cot = 1.0f / std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
        p.m[0][0] = cot / aspect;
        p.m[1][1] = cot;
        p.m[2][2] = (f + n) / (f - n);
        p.m[2][3] = -2.0f * f * n / (f - n);
        p.m[3][2] = 1.0f;
        p.m[3][3] = 0.0f;
    }
    return p * view;
}

void SceneDrawer::Draw(const World& world, const Camera& camera, const RenderLooks& looks) {
    Impl& d = *_impl;
    glUseProgram(d.program.id());
    Matrix4x4 viewProj = ViewProjection(camera);
    glUniformMatrix4fv(d.uViewProj, 1, GL_TRUE, &viewProj.m[0][0]);
    Vector3 toLight = Vector3(0.3f, 1.0f, -0.5f).normalized();
    glUniform3f(d.uToLight, toLight.x, toLight.y, toLight.z);
    // Meshes take the colour attribute's constant; lines give one a vertex.
    glVertexAttrib4f(2, 1, 1, 1, 1);
    Vector4 pc = Shader::GetGlobalVector("_PlayerCenter");
    Vector4 ec = Shader::GetGlobalVector("_EnemyCenter");
    Color pcol = Shader::GetGlobalColor("_PlayerColor"), ecol = Shader::GetGlobalColor("_EnemyColor");
    glUniform4f(d.uPlayerZone, pc.x, pc.y, pc.z, Shader::GetGlobalFloat("_PlayerRadius"));
    glUniform4f(d.uEnemyZone, ec.x, ec.y, ec.z, Shader::GetGlobalFloat("_EnemyRadius"));
    glUniform4f(d.uPlayerColor, pcol.r, pcol.g, pcol.b, pcol.a);
    glUniform4f(d.uEnemyColor, ecol.r, ecol.g, ecol.b, ecol.a);

    Vector3 eye = camera.transform().position();
    Vector3 forward = camera.transform().forward();
    std::vector<Item> opaque, translucent, sprites;
    for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        const GameObject& object = r->gameObject();
        Matrix4x4 world = object.transform().localToWorldMatrix();
        Item item;
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
            item.mesh = MeshOf(mesh->shape());
            item.model = world;
        } else if (dynamic_cast<SkinnedMeshRenderer*>(r)) {
            Matrix4x4 local;
            SkinnedShape(object, item.mesh, local);
            item.model = world * local;
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            // Sprites take their colour from the looks and their own tint, not from a material.
            // They go to a separate list even at full alpha, because sortingOrder decides among
            // them.
            SpriteLook look = looks.Sprite(sprite->sprite);
            item.mesh = kQuad;
            item.model = world;
            item.lit = false;
            item.disc = look.disc;
            item.color = Multiply(look.color, sprite->color);
            item.sortingOrder = sprite->sortingOrder;
            item.depth = Vector3::Dot(object.transform().position() - eye, forward);
            sprites.push_back(item);
            continue;
        } else {
            continue;
        }
        item.color = RendererColor(*r, looks);
        const Material* material = r->sharedMaterial().get();
        // The zones show only on a material with exactly this name, so renaming it drops them.
        item.ground = material && material->name == "Ground";
        item.depth = Vector3::Dot(object.transform().position() - eye, forward);
        (item.color.a < 1.0f ? translucent : opaque).push_back(item);
    }
    // A playing system shows as one disc of size 1, turned with the camera. Alpha is held to 0.6
    // at most, so things behind stay visible and the item belongs among the translucent ones.
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isPlaying()) continue;
        Item item;
        item.mesh = kQuad;
        item.lit = false;
        item.disc = true;
        Color c = ps->main.startColor.Evaluate(0.0f);
        item.color = Color(c.r, c.g, c.b, std::min(c.a, 0.6f));
        Vector3 at = ps->transform().position();
        item.model = Matrix4x4::TRS(at, camera.transform().rotation(), {1, 1, 1});
        item.depth = Vector3::Dot(at - eye, forward);
        translucent.push_back(item);
    }

    // Solid things go first and write depth, so blended items behind them stay hidden. Culling is
    // off since the primitives do not all wind the same way.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const Item& item : opaque) d.DrawItem(item);
    for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>()) {
        if (line->enabled()) d.DrawLine(*line, camera);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items test depth but do not write it, or a near one drawn early would cut out those
    // behind it.
    glDepthMask(GL_FALSE);
    // Lower orders come first, then far before near: a sprite of order 0 is drawn before one of
    // order 1 even when it is nearer. Equal ones keep the order they were found in.
    std::stable_sort(sprites.begin(), sprites.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    for (const Item& item : sprites) d.DrawItem(item);
    // These come after the sprites, so a translucent item is blended over a sprite whatever their
    // depths.
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& item : translucent) d.DrawItem(item);
    // Clearing the depth buffer obeys this mask too, so leaving it off would keep a later clear
    // from working.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace Engine
