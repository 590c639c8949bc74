// LMatrix: a 4x4 matrix for OpenGL transforms, sixteen values in the order
// OpenGL takes them. Points are row vectors (v x M): m(r, c) is element
// 4r + c, row 3 the translation. "Post" operations multiply on the right
// (they apply after the matrix), "pre" ones on the left (before it).
#pragma once

#include <cmath>

template <typename T>
class LMatrix {
public:
  LMatrix() { SetIdentity(); }

  void SetIdentity() {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? T(1) : T(0);
  }

  T& operator()(int row, int column) { return m[4 * row + column]; }
  T operator()(int row, int column) const { return m[4 * row + column]; }
  const T* GetData() const { return m; }

  // Write only the four elements of the rotation block; angles in radians.
  void SetRotationX(T angle) { SetBlock(1, 2, angle); }
  void SetRotationY(T angle) { SetBlock(2, 0, angle); }
  void SetRotationZ(T angle) { SetBlock(0, 1, angle); }

  void RotateAboutX(T angle) { Rotate(angle, 0, false); }
  void RotateAboutY(T angle) { Rotate(angle, 1, false); }
  void RotateAboutZ(T angle) { Rotate(angle, 2, false); }
  void PreRotateAboutX(T angle) { Rotate(angle, 0, true); }
  void PreRotateAboutY(T angle) { Rotate(angle, 1, true); }
  void PreRotateAboutZ(T angle) { Rotate(angle, 2, true); }

  // axis 0 = X, 1 = Y, 2 = Z; another axis does nothing.
  void Rotate(T angle, int axis) { Rotate(angle, axis, false); }
  void Rotate(T angle, int axis, bool pre) {
    LMatrix r;
    switch (axis) {
      case 0: r.SetRotationX(angle); break;
      case 1: r.SetRotationY(angle); break;
      case 2: r.SetRotationZ(angle); break;
      default: return;
    }
    *this = pre ? Product(r, *this) : Product(*this, r);
  }

  // M <- M x Q for the 3x3 block, Q the rotation about X, then Y, then Z.
  void Rotate(T x, T y, T z) {
    T sa = std::sin(x), ca = std::cos(x), sb = std::sin(y), cb = std::cos(y), sc = std::sin(z), cc = std::cos(z);
    const T q[3][3] = {
      {cb * cc, cb * sc, -sb},
      {sa * sb * cc - ca * sc, ca * cc + sa * sb * sc, sa * cb},
      {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb},
    };
    for (int row = 0; row < 4; ++row) {
      T v[3] = {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2)};
      for (int c = 0; c < 3; ++c) (*this)(row, c) = v[0] * q[0][c] + v[1] * q[1][c] + v[2] * q[2][c];
    }
  }

  // Post adds (x, y, z) to the translation row; pre adds x row 0 + y row 1 + z row 2 to it.
  void Translate(T x, T y, T z, bool pre) {
    if (!pre) {
      (*this)(3, 0) += x;
      (*this)(3, 1) += y;
      (*this)(3, 2) += z;
      return;
    }
    for (int c = 0; c < 4; ++c) (*this)(3, c) += x * (*this)(0, c) + y * (*this)(1, c) + z * (*this)(2, c);
  }

  // Post scales columns 0 to 2 of every row; pre scales rows 0 to 2.
  void Scale(T x, T y, T z, bool pre) {
    const T f[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 4; ++j) {
        if (pre) (*this)(i, j) *= f[i];
        else (*this)(j, i) *= f[i];
      }
    }
  }
  void PreScale(T x, T y, T z) { Scale(x, y, z, true); }

  static LMatrix Product(const LMatrix& a, const LMatrix& b) {
    LMatrix p;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        T sum = 0;
        for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
        p(r, c) = sum;
      }
    }
    return p;
  }

  T m[16];

private:
  // The block of a rotation in the plane of axes i and j (i towards j).
  void SetBlock(int i, int j, T angle) {
    T c = std::cos(angle), s = std::sin(angle);
    (*this)(i, i) = c;
    (*this)(i, j) = s;
    (*this)(j, i) = -s;
    (*this)(j, j) = c;
  }
};

// OpenGL's perspective frustum (glFrustum).
template <typename T>
void LMatrixFrustum(LMatrix<T>& matrix, T left, T right, T bottom, T top, T nearPlane, T farPlane) {
  for (T& v : matrix.m) v = 0;
  matrix(0, 0) = 2 * nearPlane / (right - left);
  matrix(1, 1) = 2 * nearPlane / (top - bottom);
  matrix(2, 0) = (right + left) / (right - left);
  matrix(2, 1) = (top + bottom) / (top - bottom);
  matrix(2, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  matrix(2, 3) = -1;
  matrix(3, 2) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
}

// OpenGL's orthographic projection (glOrtho).
template <typename T>
void LMatrixOrtho(LMatrix<T>& matrix, T left, T right, T bottom, T top, T nearPlane, T farPlane) {
  matrix.SetIdentity();
  matrix(0, 0) = 2 / (right - left);
  matrix(1, 1) = 2 / (top - bottom);
  matrix(2, 2) = -2 / (farPlane - nearPlane);
  matrix(3, 0) = -(right + left) / (right - left);
  matrix(3, 1) = -(top + bottom) / (top - bottom);
  matrix(3, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
}

// One face of a spinning cube: the face pushed 2 units forward (one unit, then one along
// its own z axis), then turned a quarter turn times the progress about the cube's centre,
// less the face's offset angle. Direction 3 and 4 turn about x (up, down), 2 about y to
// the left, any other about y to the right.
inline void RotateCube(LMatrix<float>& matrix, int direction, float progress, float offset) {
  matrix(3, 2) += 1.0f;
  const float a = progress * 1.5707964f;
  float x = 0, y = 0;
  switch (direction) {
    case 3: x = a - offset; break;
    case 4: x = offset - a; break;
    case 2: y = a - offset; break;
    default: y = offset - a; break;
  }
  matrix.Rotate(x, y, 0.0f);
  for (int c = 0; c < 4; ++c) matrix(3, c) += matrix(2, c);
}
