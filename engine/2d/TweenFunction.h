#pragma once

namespace duroz2d {

// The standard easing curves: each takes the time fraction 0..1 and gives
// the eased fraction, 0 at 0 and 1 at 1 (the elastic and back curves
// overshoot in between).
namespace tweenfunc {

float linear(float time);

float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);

float quadraticIn(float time);
float quadraticOut(float time);
float quadraticInOut(float time);

float cubicEaseIn(float time);
float cubicEaseOut(float time);
float cubicEaseInOut(float time);

float quartEaseIn(float time);
float quartEaseOut(float time);
float quartEaseInOut(float time);

float quintEaseIn(float time);
float quintEaseOut(float time);
float quintEaseInOut(float time);

float expoEaseIn(float time);
float expoEaseOut(float time);
float expoEaseInOut(float time);

float circEaseIn(float time);
float circEaseOut(float time);
float circEaseInOut(float time);

float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
float elasticEaseInOut(float time, float period);

float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);

float bounceEaseIn(float time);
float bounceEaseOut(float time);
float bounceEaseInOut(float time);

float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);

// A cubic Bezier through the four values.
float bezieratFunction(float a, float b, float c, float d, float t);

// The curves by number, as the editor's key frames name them.
enum TweenType {
    CUSTOM_EASING = -1,  // a Bezier through the easing parameters
    Linear = 0,
    Sine_EaseIn, Sine_EaseOut, Sine_EaseInOut,
    Quad_EaseIn, Quad_EaseOut, Quad_EaseInOut,
    Cubic_EaseIn, Cubic_EaseOut, Cubic_EaseInOut,
    Quart_EaseIn, Quart_EaseOut, Quart_EaseInOut,
    Quint_EaseIn, Quint_EaseOut, Quint_EaseInOut,
    Expo_EaseIn, Expo_EaseOut, Expo_EaseInOut,
    Circ_EaseIn, Circ_EaseOut, Circ_EaseInOut,
    Elastic_EaseIn, Elastic_EaseOut, Elastic_EaseInOut,
    Back_EaseIn, Back_EaseOut, Back_EaseInOut,
    Bounce_EaseIn, Bounce_EaseOut, Bounce_EaseInOut,
    TWEEN_EASING_MAX = 10000
};

// The eased fraction of `time` (0..1) by the curve `type`. CUSTOM_EASING
// reads the control points x1, y1, x2, y2 (four values after the start
// point's pair, 8 in all: the editor's form, or 4: the inner points only)
// from `easingParams`; the elastic curves take their period from the first
// parameter (0.3 without). An unknown type is linear.
float tweenTo(float time, TweenType type, const float* easingParams, int paramCount = 0);

}  // namespace tweenfunc
}  // namespace duroz2d
