unit ElseChains;

interface

implementation

procedure Dangling(P: TItem);
begin
  if Assigned(P) then
    if P.A then begin
      X;
    end
    else begin
      Y;
    end;
  if A then
    if B then X
    else Y
  else Z;
  if A then
    if B then begin
      X;
    end else begin
      Y;
    end
  else
    Z;
  while A do
    if B then X
    else Y;
  if A then
    if B then X else Y
  else Z;
end;

procedure CaseElse(N: Integer);
var
  I: Integer;
begin
  case N of
    1:
      for I := 1 to 2 do
        Foo
    else
      Bar;
      Baz;
  end;
  case N of
    1:
      for I := 1 to 2 do
        if A then Foo
        else Bar
    else
      Baz;
  end;
  case N of
    1: Foo;
    // before the case else
    else
      Bar;
  end;
  case N of
    1: if A then Foo
      // before the else of the if
      else Bar;
    2: Baz;
  end;
end;

procedure Handlers;
begin
  try
    Foo;
  except
    on E: EInOutError do
      for I := 1 to 2 do
        Log(E)
    else
      raise;
  end;
end;

end.
