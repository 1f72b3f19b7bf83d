unit AlignManualColumnPastCap;

interface

const
  A = 1;  { one }
  Bb = 2; { two }
  Longer_Name = 3;  { three }
  C = 4; { four }

implementation

end.
