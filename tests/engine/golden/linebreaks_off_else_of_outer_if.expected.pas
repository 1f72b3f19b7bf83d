unit ElseOfOuterIf;

interface

implementation

procedure Run;
begin
  if A then
    begin
      X;
    end else if B then
      if C then
        begin
          Y;
        end else
        begin
          Z;
        end
    else
      begin
        W;
      end;
  if D then
    if E then
      V
    else
      begin
        U;
      end
  else
    T;
  if F then
    if G then
      X
    else
      try
        Y;
      finally
        Z;
      end
  else
    W;
  if P then
    if Q then
      X
    else
      case N of
        1: Y;
      end
  else
    Z;
  if H then
    if J then
      X
    else
      asm
      nop
      end
  else
    V;
end;

end.
