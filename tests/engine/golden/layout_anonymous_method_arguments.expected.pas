unit AnonymousMethodArguments;

interface

implementation

procedure Run;
begin
  RegisterFunction('Min', function(const Args: array of Variant): Variant
    var
      I: Integer;
    begin
      var
        J: Integer;
      J := 0;
      Result := Args[0];
      for I := 1 to High(Args) do
        if Args[I] < Result then
          Result := Args[I];
    end);
  RegisterFunction('Max',
    function(const Args: array of Variant): Variant
    var
      I: Integer;
    begin
      var
        J: Integer;
      Result := Args[0];
    end);
  RegisterFunction('Sum', function(const A: Integer;
    const B: Integer): Integer
    var
      I: Integer;
    begin
      Result := A + B;
    end);
  Foo(procedure
    var
      I: Integer;
    begin
      I := 0;
    end, 3);
  X := Bar(function: Integer
    var
      I: Integer;
    begin
      Result := 1;
    end);
  W := 1;
end;

end.
