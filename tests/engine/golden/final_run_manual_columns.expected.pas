unit U;

interface

type
  A = function(a: W;
    var x: T): B;
  AA = function: D;
  B = function: L;

const
  One    = 1;  { the first }
  Three = 3;   { the third }

implementation

end.
